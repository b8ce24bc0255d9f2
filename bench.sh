#!/usr/bin/env bash
# Builds (Release) and runs every benchmark program; options go to each (Google Benchmark's flags).
# Ends with the ratios against the floors, gathered from the programs' output.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$(nproc)"
export MESA_SHADER_CACHE_DIR="$PWD/build-release/mesa-shader-cache"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for program in build-release/bench/*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  # The windowed floor needs a display and takes its own options.
  [ "$(basename "$program")" = bare_frame ] && continue
  echo "== $(basename "$program")"
  "$program" "$@" | tee -a "$log"
done
echo "== windowed pairs"
bash bench/windowed.sh build-release | tee -a "$log" || echo "windowed pairs: not measured (see above)"
echo "== ratios against the floor"
grep '^ratio' "$log" || true
# The physics step through the engine against the same world in raw Bullet (CPU time columns).
awk '$1 == "BM_StageStep_Ours" { ours = $4 } $1 == "BM_StageStep_Raw" { raw = $4 }
     END { if (ours > 0 && raw > 0) printf "ratio physics step, engine / raw Bullet: %.2f\n", ours / raw }' "$log"
