#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest; then builds the fuzz
# targets (clang 16, in build-fuzz/) and runs each briefly from its seed corpus.
# Shares the build folder and build type with run.sh, so either command reuses the other's build.
# Arguments go to the game's CTest run (for a chosen subset); the fuzz smoke runs without them.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
# Windowed tests share a warm shader cache in the build folder.
export MESA_SHADER_CACHE_DIR="$PWD/build/mesa-shader-cache"
(cd build && ctest --output-on-failure -j "$(nproc)" "$@")
if [ $# -eq 0 ]; then ./fuzz.sh --smoke; fi
