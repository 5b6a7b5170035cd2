#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application (arguments pass through).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh -DD2_BUILD_TESTS=OFF
exec build/Dunivo2/dunivo2 "$@"
