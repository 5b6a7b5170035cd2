#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (plus a short fuzz smoke run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
JOBS=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
ctest --test-dir "${BUILD_DIR:-build}" -j"$JOBS" --output-on-failure --timeout 300
bash scripts/fuzz-smoke.sh
