#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Velmo need.
# Only missing packages are installed, so a second run takes a moment.
set -euo pipefail

PACKAGES=(
  build-essential
  cmake
  ninja-build
  ccache
  mold
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libtbb-dev
  libboost-dev
  qt6-base-dev
  libqt6opengl6-dev
  libgl-dev
  qt6-qpa-plugins
  fonts-dejavu-core
  xvfb
  xauth
  libgl1-mesa-dri
  libx11-dev
  libxtst-dev
  python3-ezdxf
  libpugixml-dev
  zlib1g-dev
  libxml2-utils
  nlohmann-json3-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# A stale package list makes installs fail; refresh it once per run that installs.
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
