#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it with the given options.
# Shares the build folder and build type with test.sh, so either command reuses the other's build.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target roadwheel content_check
exec ./build/app/roadwheel "$@"
