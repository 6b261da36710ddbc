#!/usr/bin/env bash
# Installs the Debian 12 packages that building (and, with --test, testing)
# Corvanta Courseware needs. Quick when everything is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config libgumbo-dev libsqlite3-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libglib2.0-dev libgtk-3-dev libwebkit2gtk-4.0-dev
  # run: video in the page view, the desktop's default applications, fonts
  gstreamer1.0-libav gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-gl
  shared-mime-info desktop-file-utils fonts-liberation fonts-dejavu-core
)
# Building and checking the package.
if [[ ${1:-} == --package || ${1:-} == --test ]]; then
  packages+=(dpkg-dev fakeroot file lintian appstream)
fi
# The Windows build, cross-compiled (its toolkit from Debian's sources), and
# its installer.
if [[ ${1:-} == --windows || ${1:-} == --test ]]; then
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev nsis
             dpkg-dev tcl)
fi
if [[ ${1:-} == --test ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
    # the tuner's readings held to a pitch library's
    libaubio-dev
    xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick
    # the desktops' sound card (its clock runs Web Audio), and its recorder
    pulseaudio pulseaudio-utils
    # the Windows build run under Wine
    wine64
    python3 python3-pyatspi at-spi2-core dbus dbus-x11
    # the practice tests' short H.264 videos, and ffplay, the video benchmark's floor
    ffmpeg
    # the page script is checked as ES5, the language of Windows' page engine
    node-acorn
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
