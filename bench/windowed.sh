#!/usr/bin/env bash
# The windowed pairs: the game against the bare SDL + GL frame (bench/floor/BareFrame.cpp) with the
# game's own draw calls and triangles, uncapped, under a virtual X server with Mesa's software
# renderer, at 540 × 960 and 1080 × 1920. Prints each run's figures and the ratios of the medians.
#   bench/windowed.sh [BUILD_DIR]   (default build-release; RUNS=3 FRAMES=600 SIZES="540x960 1080x1920",
#                                    GAME=another roadwheel to measure)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
runs="${RUNS:-3}"
frames="${FRAMES:-600}"
sizes="${SIZES:-540x960 1080x1920}"
game="${GAME:-$build/app/roadwheel}"
bare="$build/bench/bare_frame"
command -v xvfb-run >/dev/null || { echo "windowed pairs: xvfb-run is not installed (scripts/setup.sh)" >&2; exit 1; }
[ -x "$game" ] && [ -x "$bare" ] || { echo "windowed pairs: build $game and $bare first" >&2; exit 1; }
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-$PWD/$build/mesa-shader-cache}"
export LIBGL_ALWAYS_SOFTWARE=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs a program in a window of its own X server (one at a time on the machine, as the window
# tests do), its peak RSS appended to its output.
windowed() {
    local out="$1" size="$2"
    shift 2
    mkdir -p "$work/x"
    flock /tmp/roadwheel-xvfb.lock xvfb-run -a -f "$work/x/Xauthority" -s "-screen 0 ${size}x24" \
        /usr/bin/time -f "peak RSS %M kB" -o "$out.rss" "$@" >"$out" 2>"$out.err" ||
        { echo "windowed pairs: $* failed:" >&2; cat "$out.err" >&2; exit 1; }
    cat "$out.rss" >>"$out"
}

# One line of figures from a run's frame-stats lines: median, own CPU, other threads' CPU,
# start, slow frames, draws, triangles, peak RSS in MB, exec to Title (0 for the floor).
figures() {
    awk '/frame time median/ { for (i = 1; i <= NF; ++i) if ($i == "median") median = $(i + 1) }
         /own CPU/ { own = $5; for (i = 1; i <= NF; ++i) { if ($i == "draw") draws = $(i - 1); if ($i == "triangles") tris = $(i - 1) } }
         /program start to first frame/ { start = $8; title = ($12 ~ /^[0-9.]+$/) ? $12 : 0 }
         /other threads/ { other = $6; slow = $10 }
         /peak RSS/ { rss = $3 / 1024 }
         END { printf "%s %s %s %s %s %s %s %.1f %s\n", median, own, other, start, slow, draws, tris, rss, title }' "$1"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the shader cache once, so neither side pays for compiling.
windowed "$work/warm" 540x960 "$bare" --frames 5
for size in $sizes; do
    width="${size%x*}"
    height="${size#*x}"
    : >"$work/ours.$size"
    : >"$work/bare.$size"
    for run in $(seq "$runs"); do
        windowed "$work/run" "$size" "$game" --frames "$frames" --frame-stats --fps-cap 0 --data-dir "$work/data" \
            --setting "window.width=$width" --setting "window.height=$height"
        figures "$work/run" >>"$work/ours.$size"
        read -r _ _ _ _ _ draws tris _ <<<"$(tail -1 "$work/ours.$size")"
        windowed "$work/run" "$size" "$bare" --frames "$frames" --size "$size" \
            --draws "$(printf '%.0f' "$draws")" --triangles "$(printf '%.0f' "$tris")"
        figures "$work/run" >>"$work/bare.$size"
    done
    echo "windowed $size, $runs runs of $frames frames (median ms, own CPU ms, other threads' CPU ms, start ms, slow frames, draws, triangles, peak RSS MB, Title ms):"
    sed 's/^/  ours /' "$work/ours.$size"
    sed 's/^/  bare /' "$work/bare.$size"
    title=$(awk '{ print $9 }' "$work/ours.$size" | median)
    echo "windowed $size exec to Title: ours $title ms (designed waits: the boot screen's 500 ms from the boot scene's start)"
    for column in 1 2 3 4 5 8; do
        ours=$(awk -v c=$column '{ print $c }' "$work/ours.$size" | median)
        base=$(awk -v c=$column '{ print $c }' "$work/bare.$size" | median)
        case $column in
            1) awk -v o="$ours" -v b="$base" -v s="$size" 'BEGIN { printf "ratio windowed %s uncapped frame time, ours / bare: %.2f (%.2f / %.2f ms; target 1.15)\n", s, o / b, o, b }' ;;
            3) awk -v o="$ours" -v b="$base" -v s="$size" 'BEGIN { printf "ratio windowed %s renderer threads CPU per frame, ours / bare: %.2f (%.2f / %.2f ms; target 1.3)\n", s, o / b, o, b }' ;;
            4) awk -v o="$ours" -v b="$base" -v s="$size" 'BEGIN { printf "ratio windowed %s exec to first frame, ours / bare: %.2f (%.0f / %.0f ms; target 1.5)\n", s, o / b, o, b }' ;;
            5) echo "windowed $size frames over 33 ms after the first second: ours $ours, bare $base (target none)" ;;
            8) awk -v o="$ours" -v b="$base" -v s="$size" 'BEGIN { printf "ratio windowed %s peak RSS, ours / bare: %.2f (%.0f / %.0f MB, %+.0f MB; target +15 MB)\n", s, o / b, o, b, o - b }' ;;
            2) echo "windowed $size main thread CPU per frame: ours $ours ms, bare $base ms" ;;
        esac
    done
done
