#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev sqlite3
  nlohmann-json3-dev libcli11-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libbox2d-dev librecast-dev libtweeny-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-noto-cjk libstb-dev libgl-dev libegl-dev
  libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  git clang-format-14
  clang-14 libclang-rt-14-dev   # the fuzz targets (scripts/fuzz.sh)
  libenet-dev                   # the visit's UDP transport
  python3-aiohttp               # the page's server and its visit signalling (scripts/web_serve.py)
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
