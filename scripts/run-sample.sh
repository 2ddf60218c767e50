#!/usr/bin/env bash
# Builds the program and checks the bundled sample archive in console mode; the protocol
# (.pdf without findings, .log with findings) is written to ./out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p out
archive=build/program/samples/HM090001T09_250301.OMS
build/program/flk "$archive" out -cons
ls -l out
