#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang-format clang-tidy clang libclang-rt-14-dev \
  libpugixml-dev libzip-dev zipcmp zipmerge ziptool libpcre2-dev libsqlite3-dev libssl-dev zlib1g-dev \
  libcurl4-openssl-dev libcairo2-dev libpango1.0-dev fonts-liberation2 fontconfig \
  libsimpleini-dev libfreexl-dev qt6-base-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  libqscintilla2-qt6-dev libgl-dev qt6-translations-l10n \
  python3 python3-aiosmtpd poppler-utils unzip zip xvfb xauth parallel \
  >/dev/null
