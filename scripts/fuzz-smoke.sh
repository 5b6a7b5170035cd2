#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly on its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-10}
shopt -s nullglob
targets=(fuzz/*.cpp)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DD2_BUILD_TESTS=OFF -DD2_BUILD_BENCH=OFF -DD2_BUILD_FUZZ=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
names=()
for t in "${targets[@]}"; do names+=("fuzz_$(basename "$t" .cpp)"); done
cmake --build build-fuzz -j8 --target "${names[@]}"
for n in "${names[@]}"; do
  corpus="fuzz/corpus/${n#fuzz_}"
  mkdir -p "build-fuzz/corpus-$n"
  args=("build-fuzz/corpus-$n")
  [ -d "$corpus" ] && args+=("$corpus")
  echo "== $n (${SECONDS_EACH}s)"
  "build-fuzz/fuzz/$n" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -print_final_stats=0 "${args[@]}" 2>&1 | tail -2
done
