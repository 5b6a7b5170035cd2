#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (plus a short fuzz smoke run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Tests on explicitly: run.sh configures the same folder without them, and the cache keeps that.
bash scripts/build.sh -DD2_BUILD_TESTS=ON
JOBS=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
# A run that finds no test is a failure, never a green result.
ctest --test-dir "${BUILD_DIR:-build}" -j"$JOBS" --output-on-failure --timeout 300 --no-tests=error
bash scripts/fuzz-smoke.sh
