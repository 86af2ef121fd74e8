#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, when they are missing.
# Runs apt-get as root, or through sudo when that exists.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libbullet-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev fonts-dejavu-core
  libicu-dev fonts-symbola fonts-unifont
)
if [ "${KAVO_TEST_DEPS:-0}" = 1 ]; then
  # Window smoke test without a display, save-file interop with a .NET runtime, sanitizer runtime,
  # a locale with a decimal comma (de_DE.UTF-8) for the number formats of the tools, and the time
  # zone data that the countdown and clock tests read the rules of Europe/Berlin from.
  packages+=(xvfb xauth mesa-utils libgl1-mesa-dri mono-mcs mono-runtime libclang-rt-14-dev
    locales-all tzdata)
fi
if [ "${KAVO_TEST_DEPS:-0}" = 1 ] || [ "${KAVO_WEB_PACKAGES:-0}" = 1 ]; then
  # The web build (emscripten; SDL2 and Bullet from their source packages) and its browser tests.
  packages+=(emscripten node-acorn dpkg-dev python3 chromium ccache libsdl2-dev libbullet-dev libglm-dev
             nlohmann-json3-dev libstb-dev fonts-dejavu-core fonts-symbola fonts-unifont)
fi
if [ "${KAVO_PACKAGE_DEPS:-0}" = 1 ] || [ "${KAVO_TEST_DEPS:-0}" = 1 ]; then
  # Making the Debian package and the web bundle, and checking them (CI makes both).
  packages+=(python3 dpkg-dev zip unzip lintian desktop-file-utils)
fi
if [ "${KAVO_CONTENT_DEPS:-0}" = 1 ]; then
  # Remaking the content: voxel sources, pictures (rendered under a virtual display) and sounds.
  packages+=(python3 python3-numpy python3-matplotlib xvfb xauth libgl1-mesa-dri)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
