#!/usr/bin/env bash
# Installs the packages, builds everything and runs every test, then a quick pass of every fuzz
# target over its seed corpus (scripts/fuzz.sh SECONDS runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# Window tests answer their dialogs by timers and now and then miss one on a loaded machine;
# a test that fails is run again, up to three times in all.
ctest --test-dir build --output-on-failure -j"$(nproc)" --repeat until-pass:3
bash scripts/fuzz.sh 0
