#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the engine's and the program's sources (src/,
# app/) on every core, from the compile commands of a configured build (BUILD_DIR, default build;
# scripts/build.sh writes them). Prints every finding and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure the build first (scripts/build.sh)" >&2
  exit 1
fi
start=$(date +%s)
# Generated sources (the window's meta-object code) live in the build folder and are left out.
# .clang-tidy makes every finding an error, so any finding fails the run.
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$(pwd)/(src|app)/" >"$build/tidy.log" 2>&1; then
  grep -E -A3 '(warning|error):' "$build/tidy.log" || tail -20 "$build/tidy.log"
  echo "clang-tidy: $(grep -cE '(warning|error):' "$build/tidy.log") findings (whole output in $build/tidy.log)"
  exit 1
fi
echo "clang-tidy: clean in $(($(date +%s) - start)) s"
