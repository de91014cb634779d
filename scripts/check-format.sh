#!/usr/bin/env bash
# Checks the C++ files changed since the merge base with main (committed, staged or not) against
# the repository's .clang-format. On main itself, outside git or with --all: every tracked file.
# Usage: scripts/check-format.sh [--all] [BASE]   (BASE defaults to main)
set -euo pipefail
cd "$(dirname "$0")/.."

all=0
if [ "${1:-}" = "--all" ]; then all=1; shift; fi
base_ref="${1:-main}"

command -v clang-format >/dev/null 2>&1 || { echo "check-format: clang-format is missing" >&2; exit 1; }
git rev-parse --git-dir >/dev/null 2>&1 || all=1

base=""
if [ $all -eq 0 ]; then
  base="$(git merge-base HEAD "$base_ref" 2>/dev/null || true)"
  [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ] && all=1
fi

if [ $all -eq 1 ]; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h';
                         git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
fi
[ ${#files[@]} -eq 0 ] && { echo "check-format: no C++ files to check"; exit 0; }

if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "check-format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
