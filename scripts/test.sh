#!/usr/bin/env bash
# Installs the packages, builds everything and runs every test, runs clang-tidy over the sources, the
# engine's suites again under the address, undefined-behaviour and thread sanitizers, then a quick
# pass of every fuzz target over its seed corpus (scripts/fuzz.sh SECONDS runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The folders clang-tidy keeps clean so far; the others join as their findings are fixed.
FOLDERS="src/logic src/zorn200" bash scripts/tidy.sh
bash scripts/sanitizers.sh
bash scripts/fuzz.sh 0
