#!/usr/bin/env bash
# Records anew the journal of every kept generated archive (tests/golden/journals), for a change of
# the rules that changes rows on purpose: the commit says which rows changed and why.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target record_journals
rm -f tests/golden/journals/*.txt
"$build/bin/record_journals" "$build/program" tests/golden/journals
git status --short tests/golden/journals || true
