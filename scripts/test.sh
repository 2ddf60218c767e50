#!/usr/bin/env bash
# Installs the packages, builds everything and runs every test, then a quick pass of every fuzz
# target over its seed corpus (scripts/fuzz.sh SECONDS runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/fuzz.sh 0
