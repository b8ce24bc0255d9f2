#!/usr/bin/env bash
# Fuzzing with libFuzzer under clang 16 (AddressSanitizer and UndefinedBehaviorSanitizer), in
# build-fuzz/, apart from the game's build.
#   ./fuzz.sh TARGET SECONDS [libFuzzer options...]   one campaign (targets: fuzz/CMakeLists.txt)
#   ./fuzz.sh --smoke                                 every target ~10 s from its corpus, via CTest
# New inputs of a campaign go to build-fuzz/campaign/TARGET; findings to build-fuzz/findings/.
# Campaigns run side by side share build-fuzz/: run --smoke (which builds every target) first.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh --fuzz
cmake -S . -B build-fuzz -DROADWHEEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = "--smoke" ]; then
  cmake --build build-fuzz -j "$(nproc)"
  cd build-fuzz && exec ctest --output-on-failure -j "$(nproc)" -R fuzz_smoke_
fi
[ $# -ge 2 ] || { echo "usage: ./fuzz.sh TARGET SECONDS [options] | ./fuzz.sh --smoke" >&2; exit 2; }
target="$1" seconds="$2"
shift 2
cmake --build build-fuzz -j "$(nproc)" --target "fuzz_$target"
campaign="build-fuzz/campaign/$target" findings="build-fuzz/findings/$target"
mkdir -p "$campaign" "$findings"
dict=()
[ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
exec "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "${dict[@]}" "$@" "$campaign" "fuzz/corpus/$target"
