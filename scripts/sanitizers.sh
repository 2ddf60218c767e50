#!/usr/bin/env bash
# Builds the engine's test suites with sanitizers and runs them; any finding fails the run.
#   build-asan: address and undefined-behaviour sanitizers over the Qt-free suites.
#   build-tsan: thread sanitizer over the suites of the code that works on threads of its own
#               (record reading; the persons of a run, unpacking and the batch pool to come).
# With an argument (asan or tsan) only that one runs. The window and the program are left out: Qt is
# not built with the sanitizers and the engine suites reach the same code.
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
here="$(pwd)/scripts/sanitizers"
# Every subsystem of the tree but the window.
engine="$(sed -n 's/^set(FLK_SUBSYSTEMS "\(.*\)"$/\1/p' CMakeLists.txt | sed 's/;gui//')"

# The suites each build runs (test folders); the other engine suites join as they are found clean.
asan_suites="platform;xml"
tsan_suites="xml"

# -O1 with line tables only: the reports still name file and line, and the builds cost about half
# of an optimised build with full debug information.
configure() { # FOLDER SANITIZERS TEST-SUITES
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DFLK_SANITIZE="$2" \
    -DFLK_SUBSYSTEMS="$engine" -DFLK_TEST_SUITES="$3" -DFLK_BUILD_BENCH=OFF >/dev/null
}

# The test programs of the suites (every suite folder builds <folder>_tests).
targets() { # SUITES
  echo "$1" | tr ';' '\n' | sed 's/$/_tests/'
}

timed() { # NAME COMMAND...
  local start
  start=$(date +%s)
  "${@:2}"
  echo "$1: $(($(date +%s) - start)) s"
}

if [ "$which" = all ] || [ "$which" = asan ]; then
  configure build-asan "address,undefined" "$asan_suites"
  # shellcheck disable=SC2046
  timed "asan build" cmake --build build-asan -j"$(nproc)" --target $(targets "$asan_suites")
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  timed "asan tests" ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
fi

if [ "$which" = all ] || [ "$which" = tsan ]; then
  configure build-tsan thread "$tsan_suites"
  # shellcheck disable=SC2046
  timed "tsan build" cmake --build build-tsan -j"$(nproc)" --target $(targets "$tsan_suites")
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tsan.supp"
  timed "tsan tests" ctest --test-dir build-tsan --output-on-failure -j"$(nproc)"
fi
