#!/usr/bin/env bash
# The Debian package of this build: it depends on the package of every library its programs are
# linked with and on the font of the PDF protocol, ships the manual page, the AppStream metadata
# and the marker of per-user state, and, unpacked into a clean root that its user may not write,
# runs a console check as that user, who keeps every state in his own folders.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$(echo "$work"/package/flk_*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"

# Dependencies: the package of every library the programs name, and the font.
depends=" $(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | tr '\n' ' ') "
[[ "$depends" == *" fonts-liberation2 "* ]] || fail "no dependency on fonts-liberation2: $depends"
for binary in "$root/opt/flk/flk" "$root/opt/flk/updateFLK"; do
  while read -r library; do
    # "libz.so.1 => /lib/.../libz.so.1 (0x...)", or the loader by its path alone.
    path=$(ldd "$binary" | awk -v name="$library" '$1 == name { print $3 }
                                                   substr($1, length($1) - length(name)) == "/" name { print $1 }')
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || true)
    owner=${owner%%:*}
    [ -n "$owner" ] || { fail "no package holds $library ($path)"; continue; }
    [[ "$depends" == *" $owner "* ]] || fail "${binary##*/} needs $library of $owner, not a dependency"
  done < <(objdump -p "$binary" | awk '/NEEDED/ { print $2 }')
done

# What the package ships beside the programs.
for file in opt/flk/per-user usr/share/doc/flk/copyright usr/share/doc/flk/changelog.gz \
  usr/share/applications/flk.desktop usr/share/man/man1/flk.1.gz; do
  [ -f "$root/$file" ] || fail "no $file"
done
[ "$(readlink "$root/usr/bin/flk")" = /opt/flk/flk ] || fail "usr/bin/flk does not lead to /opt/flk/flk"
manual=$(zcat "$root/usr/share/man/man1/flk.1.gz")
for part in '^\.SH CONSOLE CHECK' '^\.SH BATCH' '^\.SH MAIL' '^\.SH CHECKS' '^\.SH EXIT STATUS' \
  'flk \\-\\-batch' '\\-\\-mail' 'flk \\-\\-checks' '^\.B 6$'; do
  grep -q -- "$part" <<<"$manual" || fail "the manual page lacks $part"
done
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)
python3 - "$metainfo" "$root/usr/share/applications" <<'PYTHON' || fail "AppStream metadata"
import os, sys, xml.etree.ElementTree as tree
component = tree.parse(sys.argv[1]).getroot()
assert component.get("type") == "desktop-application", component.get("type")
identifier = component.findtext("id")
assert os.path.basename(sys.argv[1]) == identifier + ".metainfo.xml", identifier
launchable = component.findtext("launchable")
assert os.path.isfile(os.path.join(sys.argv[2], launchable)), launchable
for field in ("name", "summary", "metadata_license", "project_license", "description"):
    assert component.find(field) is not None, field
PYTHON

# A console check from the unpacked root, as a user who may not write it: nobody when the test
# runs as root, otherwise the test's user with the root made read-only.
user="$work/user"
mkdir -p "$user/home/.config/flk" "$user/results"
cp -r "$build/program/nsi" "$user/books"
cp "$build/program/samples/HM090001T09_250301.OMS" "$user/"
printf '[Folders]\nNsi=%s\n' "$user/books" >"$user/home/.config/flk/config.ini"
chmod -R a+rX "$root"
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$user"
  asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod -R a-w "$root"
  asUser=()
fi
before=$(cd "$root" && find . -printf '%p %s %m\n' | sort)
set +e
env -i HOME="$user/home" PATH=/usr/bin:/bin "${asUser[@]}" "$root/opt/flk/flk" \
  "$user/HM090001T09_250301.OMS" "$user/results" -cons >"$work/check.out" 2>&1
code=$?
set -e
[ "$code" -eq 0 ] || fail "the console check ended with $code"
grep -q '^Проверка закончена. Найдено ошибок: 0$' "$work/check.out" || fail "no closing line"
[ -f "$user/results/HM090001T09_250301.pdf" ] || fail "no certificate"
[ "$before" = "$(cd "$root" && find . -printf '%p %s %m\n' | sort)" ] || fail "the root changed"
cache="$user/home/.cache/flk/$(uname -n)"
[ "$(ls -A "$cache" 2>/dev/null)" = version.lock ] || fail "the user's cache holds: $(ls -A "$cache" 2>&1)"
if [ "$failures" -gt 0 ]; then
  cat "$work/check.out" >&2
  exit 1
fi
echo "package $(basename "$deb"): Depends:$depends"
