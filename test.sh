#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
# Shares the build folder and build type with run.sh, so either command reuses the other's build.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
# Windowed tests share a warm shader cache in the build folder.
export MESA_SHADER_CACHE_DIR="$PWD/build/mesa-shader-cache"
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
