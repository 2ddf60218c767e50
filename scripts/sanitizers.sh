#!/usr/bin/env bash
# Builds the engine's test suites with sanitizers and runs them; any finding fails the run.
#   build-asan: address and undefined-behaviour sanitizers over every Qt-free suite.
#   build-tsan: thread sanitizer over the suites of the code that works on threads of its own
#               (record reading, the persons of a run, unpacking) and of the batch pool.
# With an argument (asan or tsan) only that one runs. The window and the program are left out: Qt is
# not built with the sanitizers and the engine suites reach the same code.
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
here="$(pwd)/scripts/sanitizers"
# Every subsystem of the tree but the window.
engine="$(sed -n 's/^set(FLK_SUBSYSTEMS "\(.*\)"$/\1/p' CMakeLists.txt | sed 's/;gui//')"

configure() { # FOLDER SANITIZERS TEST-SUITES
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLK_SANITIZE="$2" \
    -DFLK_SUBSYSTEMS="$engine" -DFLK_TEST_SUITES="$3" -DFLK_BUILD_BENCH=OFF >/dev/null
}

timed() { # NAME COMMAND...
  local start
  start=$(date +%s)
  "${@:2}"
  echo "$1: $(($(date +%s) - start)) s"
}

if [ "$which" = all ] || [ "$which" = asan ]; then
  configure build-asan "address,undefined" ""
  timed "asan build" cmake --build build-asan -j"$(nproc)"
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  timed "asan tests" ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
fi

if [ "$which" = all ] || [ "$which" = tsan ]; then
  configure build-tsan thread "xml;logic;zorn200;shell;batch"
  timed "tsan build" cmake --build build-tsan -j"$(nproc)"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tsan.supp"
  timed "tsan tests" ctest --test-dir build-tsan --output-on-failure -j"$(nproc)"
fi
