#!/usr/bin/env bash
# Installs the packages, configures and builds everything into ./build, every warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLK_WERROR=ON
cmake --build build -j"$(nproc)"
