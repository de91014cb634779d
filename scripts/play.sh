#!/usr/bin/env bash
# Installs what is needed, builds and starts the game. Extra arguments go to kxm.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh default
exec build/default/kxm "$@"
