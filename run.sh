#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and runs it with the given options.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$(nproc)" --target roadwheel
exec ./build-release/app/roadwheel "$@"
