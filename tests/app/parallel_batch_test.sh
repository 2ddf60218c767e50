#!/usr/bin/env bash
# scripts/parallel-batch.sh over workers of this machine (GNU parallel's login ":", two at a time,
# three shares) gives what one "flk --batch" over the whole folder gives: the same result files,
# the same line for each archive under its path in the folder, one summary, the same exit code.
#   parallel_batch_test.sh SOURCE_DIR PROGRAM_DIR FLKGEN
set -euo pipefail
source=$1
program=$2
flkgen=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

intake="$work/intake"
mkdir -p "$intake/sub" "$work/one" "$work/many"
for packet in 1 2 3; do
  "$flkgen" registry "$intake" --packet "$packet" --records 20 >/dev/null
done
"$flkgen" registry "$intake/sub" --packet 4 --records 20 --fault wrong-sum >/dev/null
"$flkgen" registry "$intake/sub" --packet 5 --records 40 --fault extra-file >/dev/null
"$flkgen" registry "$intake" --kind C --records 10 >/dev/null

set +e
"$program/flk" --batch "$intake" "$work/one" >"$work/one.out" 2>"$work/one.err"
oneCode=$?
bash "$source/scripts/parallel-batch.sh" -S 2/: --shares 3 --flk "$program/flk" \
  "$intake" "$work/many" >"$work/many.out" 2>"$work/many.err"
manyCode=$?
set -e

[ "$manyCode" -eq "$oneCode" ] || fail "exit code $manyCode, one batch gave $oneCode"
[ "$oneCode" -eq 1 ] || fail "the one batch ended with $oneCode, not 1 (findings)"
diff <(ls -A "$work/one") <(ls -A "$work/many") || fail "other result files"
archiveLines() { grep -v '^Проверено архивов: ' "$1" | sort; }
diff <(archiveLines "$work/one.out") <(archiveLines "$work/many.out") || fail "other archive lines"
[ "$(archiveLines "$work/many.out" | wc -l)" -ge 5 ] || fail "not a line for each registry archive"
diff <(grep '^Проверено архивов: ' "$work/one.out") <(grep '^Проверено архивов: ' "$work/many.out") ||
  fail "other summary"
[ -z "$(find "$work/many" -name '.flk-shares*')" ] || fail "the shares were left in the result folder"
if [ "$failures" -gt 0 ]; then
  cat "$work/many.out" "$work/many.err" >&2
  exit 1
fi
echo "parallel batch: $(grep '^Проверено архивов: ' "$work/many.out")"
