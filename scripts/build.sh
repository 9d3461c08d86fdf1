#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info):
# every target, or only the targets named (bash scripts/build.sh velan-kn).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
