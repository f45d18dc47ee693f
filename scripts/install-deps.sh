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
  fonts-liberation
  hershey-fonts-data
  libfreetype-dev
  xvfb
  xauth
  libgl1-mesa-dri
  libx11-dev
  libxtst-dev
  python3-ezdxf
  python3-shapely
  libpolyclipping-dev
  libgeos-dev
  libfmt-dev
  libpugixml-dev
  zlib1g-dev
  libxml2-utils
  nlohmann-json3-dev
  libcpp-httplib-dev
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The end-to-end test of the MCP relay runs the MCP clients of npm: Node.js
# and npm, from Debian unless the machine already has them (another Node.js
# build brings its own npm, which Debian's npm package would conflict with).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  for p in nodejs npm; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi

# The number-text tests run once under a locale whose decimal separator is
# ",": generate one when the system has none.
ensure_comma_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  command -v localedef >/dev/null 2>&1 || return 0
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
}

if ((${#missing[@]} == 0)); then
  ensure_comma_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A stale package list makes installs fail; refresh it once per run that installs.
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_comma_locale
