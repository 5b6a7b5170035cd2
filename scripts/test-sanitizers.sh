#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (BUILD_DIR overrides) and runs the whole suite there: the first error ends its test,
# leak checks are on, and the third-party leaks we cannot mend are suppressed by
# tests/sanitizers/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DD2_BUILD_TESTS=ON -DD2_BUILD_BENCH=OFF \
  "${launcher[@]}" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS"
supp="$PWD/tests/sanitizers/lsan.supp"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# This test passes, then LeakSanitizer's own tracer crashes at exit on a stale dynamic-TLS entry
# (run by CTest, every time on some machines), so it runs on its own with the leak check off.
lsan_tracer_crash='^FDunivo2Panorama360Test\.StartRefusalsAndStitchResultsEndWithTheirTexts$'
ctest --test-dir "$BUILD_DIR" -j"$JOBS" --output-on-failure --timeout 900 --no-tests=error -E "$lsan_tracer_crash"
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 900 --no-tests=error -R "$lsan_tracer_crash"
