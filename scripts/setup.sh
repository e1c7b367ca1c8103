#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need; only the missing ones.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-serialport-dev qt6-qpa-plugins
  libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libtiff-dev zlib1g-dev libwmf-dev
  libx11-dev libxtst-dev
  # live video devices (V4L2 and lavfi test devices) and scanners
  libavdevice-dev libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev
  libsane-dev
  # real still cameras
  libgphoto2-dev
  # DV camcorders: AV/C tape transport on the IEEE 1394 bus
  libavc1394-dev libraw1394-dev
  # data the libraries only recommend, so a no-recommends install lacks it: libwmf draws text with these
  # fonts; Qt finds its fonts through fontconfig ("Arial" is Liberation Sans)
  fonts-urw-base35 fonts-liberation2 fontconfig
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool xclip
  # a window manager, for the outside checks that run the program under one
  openbox
  python3-pil imagemagick libjpeg-turbo-progs socat ffmpeg libvips-tools
  # the exported compositing scripts are run against a stand-in of the compositing program
  nodejs
  # the installed desktop entry is checked
  desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
