#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
      libgtest-dev libgmock-dev
      libxlsxwriter-dev libfreexl-dev libzip-dev libexpat1-dev
      libicu-dev
      fonts-liberation qt6-translations-l10n
      # tools the tests check the program's files with
      poppler-utils libreoffice-calc-nogui gdal-bin
      # the fuzz targets: clang and its sanitizer and libFuzzer runtimes
      clang libclang-rt-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
