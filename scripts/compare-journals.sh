#!/usr/bin/env bash
# Compares the journals of two commits on one set of generated archives, for a change that should
# leave every journal row as it was (a restructure) or that should change only the rows it names.
#
# Usage: scripts/compare-journals.sh OLD NEW [FOLDER]
#
# Each commit is built (the program, its updater and the generator only) in a worktree of its own
# under FOLDER; without FOLDER a temporary folder is used and removed at the end. A given FOLDER
# is kept, and its worktrees and builds serve the next run; the compiler cache hits only when the
# folder lies under the cache's base folder. OLD's generator writes the reference books and the
# archives, so that both programs check the same files: every kind from both senders over the
# periods of the current format, the older formats, and every named fault that both generators know
# in the registry the fault table of the generator's tests gives it. GENERATOR=COMMIT has that
# commit's generator write them instead, with every fault it knows: a later generator writes more
# kinds of archive for two older commits. SEEDS (default "5 6 7") names the generator's seeds:
# every archive is written once per seed, so that each rule meets several random registries. Each
# archive is checked by both programs in console mode; its journal is the exit code, the result
# written (the .log or the .pdf), the rows of the .log and the console and error lines, with the
# folder's path replaced. The journals that differ are printed with a short diff, then a summary line.
# Exit code: 0 all journals equal, 1 some differ, 2 a build or a generation failed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "Usage: $0 OLD NEW [FOLDER]" >&2
  exit 2
}

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  usage
fi
old=$(git -C "$repo" rev-parse --verify "$1^{commit}") || usage
new=$(git -C "$repo" rev-parse --verify "$2^{commit}") || usage

if [ $# -eq 3 ]; then
  mkdir -p "$3"
  work=$(cd "$3" && pwd)
  keep=1
else
  work=$(mktemp -d)
  keep=0
fi

worktrees=()
cleanup() {
  if [ "$keep" -eq 0 ]; then
    for tree in "${worktrees[@]}"; do
      git -C "$repo" worktree remove --force "$tree" || true
    done
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# Builds a commit in its worktree (made once) and prints the build folder.
build() {
  local commit=$1
  local tree="$work/src-${commit:0:12}"
  if [ ! -d "$tree" ]; then
    git -C "$repo" worktree add --detach "$tree" "$commit" > /dev/null 2>&1
  fi
  worktrees+=("$tree")
  if [ ! -f "$tree/build/build.ninja" ]; then
    cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  fi
  nice -n 5 cmake --build "$tree/build" --target flk updateFLK flkgen -j2 > "$work/build-${commit:0:12}.txt" 2>&1 || {
    tail -n 20 "$work/build-${commit:0:12}.txt" >&2
    echo "Build of ${commit:0:12} failed" >&2
    exit 2
  }
}

# A program folder of its own for each side: the program, its updater and the generator's
# reference books.
program() {
  local commit=$1 side=$2
  local folder="$work/program-$side"
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$work/src-${commit:0:12}/build/program/flk" "$work/src-${commit:0:12}/build/program/updateFLK" "$folder/"
  "$generator" nsi "$folder/nsi" > /dev/null
}

writer=$(git -C "$repo" rev-parse --verify "${GENERATOR:-$old}^{commit}") || usage
echo "Building ${old:0:12} and ${new:0:12} in $work" >&2
build "$old"
build "$new"
[ "$writer" = "$old" ] || [ "$writer" = "$new" ] || build "$writer"
generator="$work/src-${writer:0:12}/build/bin/flkgen"
program "$old" old
program "$new" new

# The registry each named fault is planted in: "kind year month records", from the table of the
# generator's tests in this checkout; a fault it does not name takes the table's default.
faultTargets() {
  sed -n 's/.*constexpr FaultTarget \([A-Za-z]*\){\(.*\)};.*/\1 \2/p;
          s/.*TargetRow{"\([^"]*\)", *{\(.*\)}}.*/\1 \2/p;
          s/.*TargetRow{"\([^"]*\)", *\([A-Za-z]\+\)}.*/\1 =\2/p' \
    "$repo/tests/support/FaultTargets.cpp" | tr -d '",' |
    awk '$2 ~ /^=/ { print $1, named[substr($2, 2)]; next }
         $1 ~ /^k[A-Z]/ { named[$1] = $2 " " $3 " " $4 " " ($5 == "" ? 10 : $5); next }
         { print $1, $2, $3, $4, ($5 == "" ? 10 : $5) }'
}

archives="$work/archives"
rm -rf "$archives"
mkdir -p "$archives"

# Writes one archive into a folder of its name with the chosen generator; an archive it cannot write
# (a format it does not know yet) is left out and counted.
skipped=0
generate() {
  local name=$1
  shift
  mkdir -p "$archives/$name"
  if ! "$generator" registry "$archives/$name" "$@" > /dev/null 2> "$archives/$name.error"; then
    echo "Not generated: $name: $(head -n 1 "$archives/$name.error")" >&2
    rm -rf "${archives:?}/$name"
    skipped=$((skipped + 1))
  fi
  rm -f "$archives/$name.error"
}

seeds=${SEEDS:-5 6 7}
for seed in $seeds; do
  for kind in "H" "T" "C" "DP" "DO" "DV"; do
    for sender in M090001 S009001; do
      for period in 2019-11 2021-07 2023-12 2025-01 2025-08; do
        generate "$kind-$sender-$period-s$seed" --kind "$kind" --sender "$sender" \
          --period "$period" --records 12 --seed "$seed"
      done
    done
  done

  # kind sender period version of the older formats
  while read -r kind sender period version; do
    generate "$kind-$sender-$period-$version-s$seed" --kind "$kind" --sender "$sender" \
      --period "$period" --version "$version" --records 12 --seed "$seed"
  done << 'EOF'
H M090001 2018-09 3.0
H M090010 2017-03 2.1
T M090001 2018-04 1.0
T S009001 2018-04 1.0
DP M090001 2018-04 1.0
DO S009001 2017-12 1.0
DV M090001 2018-01 1.0
EOF
done

targets=$(faultTargets)
faultNames() {
  "$1" faults | grep -v '^ ' | sort
}
faults=$(faultNames "$generator")
if [ "$writer" = "$old" ]; then
  faults=$(comm -12 <(echo "$faults") <(faultNames "$work/src-${new:0:12}/build/bin/flkgen"))
fi
for fault in $faults; do
  read -r kind year month records <<< "$(awk -v f="$fault" '$1 == f { print $2, $3, $4, $5 }' <<< "$targets")"
  for seed in $seeds; do
    generate "fault-$fault-s$seed" --kind "${kind:-H}" \
      --period "$(printf '%04d-%02d' "${year:-2025}" "${month:-3}")" --records "${records:-10}" \
      --fault "$fault" --seed "$seed"
  done
done

# Checks one archive with one side's program and writes its journal.
journal() {
  local side=$1 name=$2 archive=$3
  local out="$work/out-$side/$name"
  rm -rf "$out"
  mkdir -p "$out"
  local code=0
  "$work/program-$side/flk" "$archive" "$out" -cons > "$out.stdout" 2> "$out.stderr" || code=$?
  {
    echo "exit $code"
    find "$out" -type f -printf 'result %f\n' | sort
    find "$out" -type f -name '*.log' -exec cat {} +
    sed 's/^/console /' "$out.stdout"
    sed 's/^/error /' "$out.stderr"
  } | sed "s|$work|FOLDER|g" > "$work/journals-$side/$name.txt"
}

mkdir -p "$work/journals-old" "$work/journals-new"
count=0
rows=0
differing=0
for folder in "$archives"/*/; do
  name=$(basename "$folder")
  archive=$(find "$folder" -maxdepth 1 -type f -iname '*.oms' | head -n 1)
  [ -n "$archive" ] || archive=$(find "$folder" -maxdepth 1 -type f | head -n 1)
  journal old "$name" "$archive"
  journal new "$name" "$archive"
  count=$((count + 1))
  rows=$((rows + $(find "$work/out-old/$name" -name '*.log' -exec cat {} + | wc -l)))
  if ! cmp -s "$work/journals-old/$name.txt" "$work/journals-new/$name.txt"; then
    differing=$((differing + 1))
    echo "== $name"
    diff -u --label "${old:0:12}" --label "${new:0:12}" "$work/journals-old/$name.txt" \
      "$work/journals-new/$name.txt" | tail -n +3 | head -n 20 || true
  fi
done

echo "${old:0:12} -> ${new:0:12}: $count archives ($skipped not generated), $rows journal rows," \
  "$differing differing journals"
[ "$differing" -eq 0 ]
