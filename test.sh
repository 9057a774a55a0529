#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test: once as
# shipped, then under AddressSanitizer with UBSan and the standard library's
# own checks, and under ThreadSanitizer; a compiler warning fails the build.
# Last, the fuzz targets (clang with libFuzzer, ASan and UBSan) run over their
# corpus and then fuzz for a bounded time: about two minutes of wall time.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
jobs="$(nproc)"
run_suite() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja -DVLMR_WERROR=ON "$@" >/dev/null
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVLMR_SANITIZE=address,undefined -DVLMR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
run_suite build-tsan -DCMAKE_BUILD_TYPE=Debug -DVLMR_SANITIZE=thread -DVLMR_BENCH=OFF
run_suite build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVLMR_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
