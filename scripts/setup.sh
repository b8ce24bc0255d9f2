#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: returns at once when everything is present.
# --fuzz adds clang 16 and its libFuzzer runtime (clang-16, libclang-rt-16-dev), for ./fuzz.sh only.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev
  libbullet-dev libbox2d-dev libglm-dev libstb-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libfmt-dev libboost-stacktrace-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3
  fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libgles2 mesa-utils
  sox libsox-fmt-all imagemagick
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-16 libclang-rt-16-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || { echo "setup: apt-get update failed" >&2; exit 1; }
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/roadwheel-setup.log 2>&1; then
  tail -20 /tmp/roadwheel-setup.log >&2
  echo "setup: could not install one of: ${missing[*]} (log above)" >&2
  exit 1
fi
