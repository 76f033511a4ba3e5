#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Skips what is already present; uses sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libopenal-dev libsndfile1-dev libasound2-dev
  libcurl4-openssl-dev libssl-dev libpcre2-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libcairo2-dev libcpp-httplib-dev libsqlite3-dev
  libhiredis-dev redis-server
  xvfb xauth xdotool
  file lintian desktop-file-utils appstream
  python3
  ca-certificates
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
