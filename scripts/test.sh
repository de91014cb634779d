#!/usr/bin/env bash
# Installs what is needed, checks the format of changed C++ files and the include layers, builds and runs every test;
# then again under ASan + UBSan; then builds with clang (build only: its tests are not run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "== format"
bash scripts/check-format.sh
echo "== layers"
python3 scripts/check_layers.py
for preset in default asan; do
  echo "== build ($preset)"
  bash scripts/build.sh "$preset"
  echo "== test ($preset)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --preset "$preset"
done
echo "== build (clang)"
bash scripts/build.sh clang
