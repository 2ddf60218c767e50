#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, the address and undefined-behaviour sanitizers into
# ./build-fuzz and runs each over its corpus for SECONDS seconds (default 60). With 0 each target
# only runs once over its seed corpus (the quick pass of scripts/test.sh). Seeds come from flkgen:
# registry archives, their main files and the reference set's book files. Prints, for every target,
# how long it ran and how many inputs it tried; a finding stops the script with the crash file.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
targets=(ArchiveIntakeFuzz LogicalCheckFuzz ReferenceBookFuzz)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DFLK_FUZZ=ON -DFLK_BUILD_TESTS=OFF -DFLK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" flkgen

corpus="$build/corpus"
seeds="$build/seeds"
if [ ! -d "$seeds" ]; then
  gen="$build/bin/flkgen"
  work="$(mktemp -d)"
  mkdir -p "$seeds/ArchiveIntakeFuzz" "$seeds/LogicalCheckFuzz" "$seeds/ReferenceBookFuzz"
  n=0
  for options in "--kind H --records 3" "--kind T --records 2" "--kind C --records 2" \
                 "--kind DP --records 2" "--kind H --period 2018-03 --sender M090010 --records 2" \
                 "--kind H --sender S009001 --mo 090001 --records 2" \
                 "--kind H --records 2 --fault wrong-sum --fault bad-date"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    "$gen" registry "$work/r$n" $options >/dev/null
    archive="$(ls "$work/r$n"/*.OMS)"
    cp "$archive" "$seeds/ArchiveIntakeFuzz/$n.OMS"
    unzip -q -o "$archive" -d "$work/x$n"
    for xml in "$work/x$n"/*; do
      cp "$xml" "$seeds/LogicalCheckFuzz/$n-$(basename "$xml")"
    done
  done
  "$gen" nsi "$work/nsi" >/dev/null
  # The first byte picks the book as the target's table does: V009 M001 F003 V001 N007 V021 V002 N008.
  index=0
  for file in V009.XML MKB.XML F003-98754_2018_07_25_07_15.XML V001-.XML N007.xml V021.xml \
              V002-1549_2018_01_15_01_15.XML N008.xml; do
    if [ -f "$work/nsi/$file" ]; then
      { printf "\\x$(printf %02x "$index")"; cat "$work/nsi/$file"; } >"$seeds/ReferenceBookFuzz/$file"
    fi
    index=$((index + 1))
  done
  rm -rf "$work"
fi

for target in "${targets[@]}"; do
  mkdir -p "$corpus/$target" "$build/findings/$target"
  if [ "$seconds" -eq 0 ]; then
    limit=(-runs=0)
  else
    limit=(-max_total_time="$seconds")
  fi
  start=$(date +%s)
  # The target's temporary files go to a folder of their own, which must be empty afterwards.
  scratch="$(mktemp -d)"
  TMPDIR="$scratch" "$build/bin/$target" "${limit[@]}" -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$build/findings/$target/" "$corpus/$target" "$seeds/$target" \
    2>"$build/$target.log" || { tail -40 "$build/$target.log"; exit 1; }
  if ! rmdir "$scratch" 2>/dev/null; then
    echo "$target left temporary files behind: $(ls -A "$scratch")"
    exit 1
  fi
  runs="$(grep -o 'Done [0-9]* runs' "$build/$target.log" | tail -1 || true)"
  echo "$target: $(( $(date +%s) - start )) s without a finding (${runs:-no summary})"
done
