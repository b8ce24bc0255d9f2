#!/usr/bin/env bash
# Builds (Release) and runs every benchmark program; options go to each (Google Benchmark's flags).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$(nproc)"
export MESA_SHADER_CACHE_DIR="$PWD/build-release/mesa-shader-cache"
for program in build-release/bench/*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" "$@"
done
