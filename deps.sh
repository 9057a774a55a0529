#!/usr/bin/env bash
# Installs every Debian package the project needs; skips what is already there.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libboost-thread-dev libboost-filesystem-dev libboost-serialization-dev
  libboost-timer-dev libboost-chrono-dev libboost-system-dev
  libsimpleini-dev libicu-dev
  libdxflib-dev libpng-dev libcairo2-dev libgeos-dev
  python3 python3-ezdxf
  # the fuzz targets: clang with libFuzzer and its sanitizer runtimes
  clang-14 libclang-rt-14-dev
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
