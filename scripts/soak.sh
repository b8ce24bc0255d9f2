#!/usr/bin/env bash
# Long runs of the autopilot, headless, each in a fresh data folder.
#
#   scripts/soak.sh sanitize [STAGES]   address and undefined-behaviour sanitizers, leaks checked at
#                                       exit (build-asan); fails on any finding (default 500 stages)
#   scripts/soak.sh tests [CTEST ARGS]  the whole test suite in the same sanitizer build (windowed
#                                       tests without the leak check: SDL and the GL driver leave
#                                       1.2 KB of their own at exit)
#   scripts/soak.sh memory [STAGES]     Release build (build-release): prints the process's peak
#                                       resident memory so far (VmHWM) and its resident memory now
#                                       (VmRSS: anonymous and mapped files) from /proc after stages
#                                       1, 10, 100, 500, 1000 and every 1000 after (default 5000)
#
# The stages wrap after the last one, so any number can be played.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mode="${1:-}"
shift || true
jobs="${SOAK_JOBS:-6}"

build() {  # folder, cmake options...
  local folder="$1"
  shift
  local out
  out="$(mktemp)"
  if ! { cmake -S . -B "$folder" "$@" && cmake --build "$folder" -j "$jobs" "${targets[@]}"; } >"$out" 2>&1; then
    tail -40 "$out" >&2
    rm -f "$out"
    echo "soak: the build in $folder failed" >&2
    exit 1
  fi
  rm -f "$out"
}

# Findings end the run with their report; leaks are reported when the process exits.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

case "$mode" in
  sanitize)
    stages="${1:-500}"
    targets=(--target roadwheel)
    build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROADWHEEL_SANITIZE=ON
    data="$(mktemp -d)"
    log="$(mktemp)"
    trap 'rm -rf "$data" "$log"' EXIT
    status=0
    ./build-asan/app/roadwheel --headless --autoplay "$stages" --data-dir "$data" >"$log" 2>&1 || status=$?
    grep -v '^stage ' "$log" || true
    findings="$(grep -cE 'runtime error|ERROR: (Address|Leak)Sanitizer' "$log" || true)"
    echo "soak: $(grep -c '^stage ' "$log" || true) stage lines, exit status $status, $findings sanitizer findings"
    [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]
    ;;
  tests)
    targets=()
    build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROADWHEEL_SANITIZE=ON
    export MESA_SHADER_CACHE_DIR="$PWD/build-asan/mesa-shader-cache"
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    cd build-asan
    # Given arguments choose the tests, run as they are.
    if [ $# -gt 0 ]; then
      TMPDIR="$tmp" ctest -j "$jobs" --output-on-failure "$@"
      exit 0
    fi
    windowed='Window|Windowed'
    status=0
    TMPDIR="$tmp" ctest -j "$jobs" --output-on-failure -E "$windowed" || status=1
    # A windowed run leaves 1.2 KB at exit inside the desktop-bus library SDL's video opens and
    # inside modules the GL driver has unloaded by then (no frame of ours in reach); memory
    # errors are still fatal there, leaks are not checked.
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" TMPDIR="$tmp" ctest -j "$jobs" --output-on-failure -R "$windowed" ||
      status=1
    exit "$status"
    ;;
  memory)
    stages="${1:-5000}"
    targets=(--target roadwheel)
    build build-release -DCMAKE_BUILD_TYPE=Release
    data="$(mktemp -d)"
    fifo="$data/stages.fifo"
    mkfifo "$fifo"
    trap 'rm -rf "$data"' EXIT
    ./build-release/app/roadwheel --headless --autoplay "$stages" --data-dir "$data" >"$fifo" &
    pid=$!
    # The game flushes each stage's line, so /proc is read at that stage's end (give or take the
    # few frames the pipe takes).
    count=0
    while IFS= read -r line; do
      case "$line" in
        stage*) count=$((count + 1)) ;;
        *) echo "$line"; continue ;;
      esac
      if [ "$count" -eq 1 ] || [ "$count" -eq 10 ] || [ "$count" -eq 100 ] || [ "$count" -eq 500 ] ||
         [ $((count % 1000)) -eq 0 ]; then
        awk -v stage="$count" '/^(VmRSS|VmHWM|RssAnon|RssFile):/ { kb[$1] = $2 }
          END { printf "memory after stage %d: VmHWM %d kB, VmRSS %d kB (anonymous %d kB, files %d kB)\n",
                       stage, kb["VmHWM:"], kb["VmRSS:"], kb["RssAnon:"], kb["RssFile:"] }' "/proc/$pid/status"
      fi
    done <"$fifo"
    wait "$pid"
    ;;
  *)
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
    exit 2
    ;;
esac
