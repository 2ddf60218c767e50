#!/usr/bin/env bash
# Checks a month's intake on several machines with GNU parallel: the archives of FOLDER are dealt
# into shares (folders of links, the biggest archives first, each to the share that has the least
# so far; archives of one name in any letter case always into the same share, so that one batch
# sees every pair it must tell apart), and GNU parallel runs one "flk --batch SHARE RESULTDIR"
# per share on the machines it logs into with ssh, one share per machine at a time: each batch
# checks with every core of its machine. FOLDER, RESULTDIR and the shares must have the same path
# on every machine (a network share) and flk must be installed there.
#
#   bash scripts/parallel-batch.sh [options] FOLDER RESULTDIR [-- OPTIONS OF flk --batch]
#
#   -S, --sshlogin LOGINS  the machines as GNU parallel takes them: "host1,host2", "user@host3",
#                          "8/host4"; ":" is this machine without ssh (default ":")
#   --shares N             how many shares (default: 4 for each machine)
#   --flk PROGRAM          the program on the machines (default: flk)
#   --shares-folder DIR    where the shares are made (default: a new hidden folder in RESULTDIR);
#                          removed at the end
#   --deal-only            only make the shares in --shares-folder, keep them and print their
#                          folders (for a Slurm job array, one task per share)
#
# Standard output gets the lines of the batches, each archive under its path in FOLDER, and one
# summary of all shares. Exit code as flk --batch: 0 when every archive passed, 1 when any had
# findings or failed, 2 when a share could not be checked (a machine not reached, a batch that
# could not run).
set -euo pipefail

usage() {
  sed -n '10,20p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

logins=":"
shares=""
flk="flk"
sharesFolder=""
dealOnly=false
positional=()
while [ $# -gt 0 ]; do
  case "$1" in
    -S | --sshlogin) logins=${2:?}; shift 2 ;;
    --shares) shares=${2:?}; shift 2 ;;
    --flk) flk=${2:?}; shift 2 ;;
    --shares-folder) sharesFolder=${2:?}; shift 2 ;;
    --deal-only) dealOnly=true; shift ;;
    --) shift; break ;;
    -*) usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
batchOptions=("$@")
[ ${#positional[@]} -eq 2 ] || usage
folder=$(realpath "${positional[0]}")
results=$(realpath "${positional[1]}")
[ -d "$folder" ] || { echo "parallel-batch: no folder $folder" >&2; exit 2; }
[ -d "$results" ] || { echo "parallel-batch: no result folder $results" >&2; exit 2; }
if [ -z "$shares" ]; then
  machines=$(tr ',' '\n' <<<"$logins" | grep -c .)
  shares=$((machines * 4))
fi
[[ "$shares" =~ ^[1-9][0-9]*$ ]] || usage

if [ -z "$sharesFolder" ]; then
  $dealOnly && usage
  sharesFolder=$(mktemp -d "$results/.flk-shares.XXXXXX")
else
  mkdir -p "$sharesFolder"
  sharesFolder=$(realpath "$sharesFolder")
fi
if ! $dealOnly; then
  joblog=$(mktemp)
  trap 'rm -rf "$sharesFolder" "$joblog"' EXIT
fi

# Deals the archives: each name (in any letter case) goes to one share; a new name goes to the
# share with the fewest bytes so far.
declare -A shareOfName
sizes=()
for ((i = 0; i < shares; i++)); do sizes+=(0); done
while IFS=$'\t' read -r -d '' size relative; do
  name=${relative##*/}
  name=${name^^}
  if [ -z "${shareOfName[$name]+set}" ]; then
    smallest=0
    for ((i = 1; i < shares; i++)); do
      if [ "${sizes[i]}" -lt "${sizes[smallest]}" ]; then smallest=$i; fi
    done
    shareOfName[$name]=$smallest
  fi
  share=${shareOfName[$name]}
  sizes[share]=$((sizes[share] + size))
  link="$sharesFolder/$share/$relative"
  mkdir -p "${link%/*}"
  ln -s "$folder/$relative" "$link"
done < <(cd "$folder" && find . -type f -iname '*.oms' -printf '%s\t%P\0' | sort -z -t$'\t' -k1,1nr)

shareFolders=()
for ((i = 0; i < shares; i++)); do
  if [ -d "$sharesFolder/$i" ]; then shareFolders+=("$sharesFolder/$i"); fi
done
if $dealOnly; then
  printf '%s\n' "${shareFolders[@]}"
  exit 0
fi
if [ ${#shareFolders[@]} -eq 0 ]; then
  echo "Проверено архивов: 0, успешно: 0, с ошибками: 0"
  exit 0
fi

# Each archive's line names it in FOLDER; the summaries of the shares add up to one.
merge() {
  awk -v prefix="$sharesFolder/" -v folder="$folder/" '
    /^Проверено архивов: / {
      count = split($0, parts, ", ")
      for (i = 1; i <= count; i++) {
        split(parts[i], pair, ": ")
        if (!(pair[1] in total)) { order[++keys] = pair[1] }
        total[pair[1]] += pair[2]
      }
      next
    }
    index($0, prefix) == 1 {
      rest = substr($0, length(prefix) + 1)
      $0 = folder substr(rest, index(rest, "/") + 1)
    }
    { print; fflush() }
    END {
      line = ""
      for (i = 1; i <= keys; i++) { line = line (i > 1 ? ", " : "") order[i] ": " total[order[i]] }
      if (keys > 0) { print line }
    }'
}

parallel --will-cite -q --jobs 1 --line-buffer --sshlogin "$logins" --joblog "$joblog" \
  "$flk" --batch {} "$results" "${batchOptions[@]}" ::: "${shareFolders[@]}" | merge || true

# The worst status of the shares: a share not checked (no exit code 0 or 1, or no run at all)
# makes it 2.
awk -F'\t' -v shares=${#shareFolders[@]} '
  NR > 1 { runs++; if ($7 > 1 || $8 != 0) worst = 2; else if ($7 == 1 && worst < 1) worst = 1 }
  END { exit runs < shares ? 2 : worst + 0 }' "$joblog"
