#!/usr/bin/env bash
# Builds the host and the plug-in, then runs the boundary command in the host
# with the bundled sample script. Extra arguments go to the host program.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target cadhost Velmora
mkdir -p out
exec build/bin/cadhost samples/floor_plan.dxf --script samples/boundary.scr --save out/floor_plan.dxf --png out/floor_plan.png "$@"
