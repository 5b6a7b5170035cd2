#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libpng-dev libjpeg62-turbo-dev libopenexr-dev nlohmann-json3-dev
  libfreetype-dev libharfbuzz-dev libglib2.0-dev fonts-roboto fonts-dejavu-core
  libegl-dev libgl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libgbm-dev libsdl2-dev
  ffmpeg xvfb xauth zenity xdg-utils shared-mime-info desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
