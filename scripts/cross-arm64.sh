#!/usr/bin/env bash
# Cross-compiles the project for 64-bit ARM Linux, runs the headless tests under user-mode
# emulation, and checks that the autopilot plays the same game on both CPUs.
# Needs Debian (multiarch); installs the cross toolchain, qemu-user and the arm64 libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

arm_packages=(
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libbox2d-dev libstb-dev
  libsqlite3-dev libfmt-dev libboost-stacktrace-dev libgtest-dev libgmock-dev libbenchmark-dev
  # The mixer's synthesiser needs a sound server library that exists for both architectures.
  libjack-jackd2-dev
)
host_packages=(crossbuild-essential-arm64 qemu-user)

install_cross_packages() {
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  bash scripts/setup.sh
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo_cmd[@]}" dpkg --add-architecture arm64
  fi
  local wanted=("${host_packages[@]}") missing=()
  for p in "${arm_packages[@]}"; do wanted+=("$p:arm64"); done
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "cross-arm64: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/roadwheel-cross-setup.log 2>&1 ||
    { tail -20 /tmp/roadwheel-cross-setup.log >&2; echo "cross-arm64: could not install the packages (log above)" >&2; exit 1; }
}

build() {  # build folder, extra cmake arguments...
  local folder=$1
  shift
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$folder" -j "$(nproc)"
}

autoplay() {  # executable prefix..., writes the lines without the wall time
  local data
  data=$(mktemp -d)
  "$@" --headless --autoplay 15 --trace --data-dir "$data" | grep -E '^(stage|total|final)' |
    sed 's/, [0-9.]* s wall time//'
  rm -rf "$data"
}

install_cross_packages
build build
build build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake

# qemu-user 7.2 on this kind of machine cannot start a thread: a program whose only work is one
# std::async hangs in pthread_create. Headless runs start none (clips decode on the main thread
# there), but the tests that start a worker thread on purpose (clip decoding on a worker, the
# sound mixer) or a process that starts one (the kill test) are left out under emulation; they
# run natively in ./test.sh. Opening a sound device starts the mixer's thread, and the forked child
# of the crash-after-a-failed-sync test never ends under this qemu either.
needs_threads='^MixerDeviceTest\.|^MixerLibrary\.OnlyOpeningASoundDevice|^AudioSystemTest\.ShortClipsDecodeOnAWorker|^PreferenceStore\.WritesSurviveTheProcessBeingKilled$|^PreferenceStoreFault\.AWriteWhoseSyncFailedDoesNotComeBackAfterACrash$'
echo "== headless tests on arm64 under qemu-aarch64 (without the tests that start threads)"
(cd build-arm64 && ctest --output-on-failure -j "$(nproc)" -E "$needs_threads")

echo "== autoplay: native against arm64"
native_run=$(autoplay ./build/app/roadwheel)
arm_run=$(autoplay qemu-aarch64 -L /usr/aarch64-linux-gnu ./build-arm64/app/roadwheel)
# The stage lines are what a player sees; the final line's car position shows any last-bit drift.
native=$(grep -v '^final' <<<"$native_run")
arm=$(grep -v '^final' <<<"$arm_run")
echo "native: $(grep '^final' <<<"$native_run")"
echo "arm64:  $(grep '^final' <<<"$arm_run")"
if [ "$native" != "$arm" ]; then
  diff <(echo "$native") <(echo "$arm") >&2 || true
  echo "cross-arm64: the autopilot played differently on arm64" >&2
  exit 1
fi
echo "$arm"
echo "cross-arm64: identical on x86-64 and arm64"
