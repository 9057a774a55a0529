#!/usr/bin/env bash
# Builds the host, the plug-in and the benchmark, then runs the boundary
# command through the host on generated drawings of 1k, 10k and 60k entities
# beside GEOS on the same linework. Extra arguments go to the benchmark (for
# example --benchmark_filter=building or --benchmark_repetitions=3).
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bench_outlines
exec build/bench/bench_outlines "$@"
