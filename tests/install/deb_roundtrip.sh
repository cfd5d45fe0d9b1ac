#!/usr/bin/env bash
# The Debian package end to end on this machine (run as root; it installs and removes the
# package): build it with CPack, install it with apt-get, start Dorvane from its launcher's command
# as two new users, check each got their own store and sample database, remove the package and
# check the programs are gone while the users' data stays.
#
#   bash tests/install/deb_roundtrip.sh <build-dir>
set -euo pipefail
build=$(cd "${1:?usage: deb_roundtrip.sh <build-dir>}" && pwd)

[ "$(id -u)" = 0 ] || { echo "deb_roundtrip: run as root (it installs a package)" >&2; exit 1; }
if dpkg-query -W -f='${Status}' dorvane 2>/dev/null | grep -q 'install ok installed'; then
  echo "deb_roundtrip: dorvane is already installed here; not touching that install" >&2
  exit 1
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d /tmp/dorvane-deb.XXXXXX)
chmod 755 "$work"
users=()
cleanup() {
  local u
  for u in "${users[@]}"; do userdel "$u" 2>/dev/null || true; done
  if dpkg-query -W -f='${Status}' dorvane 2>/dev/null | grep -q 'install ok installed'; then
    apt-get purge -y -qq dorvane >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== building the package"
cmake --build "$build" >/dev/null
(cd "$build" && rm -f dorvane_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/dorvane_*.deb)
cp "$deb" "$work/"
deb="$work/$(basename "$deb")"
dpkg-deb -f "$deb" Depends Recommends

echo "== installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
for p in Dorvane Upgrade Orvella Jotwell; do
  [ -x "/usr/bin/$p" ] || fail "/usr/bin/$p missing after install"
done
for f in /usr/share/dorvane/schema.sql /usr/share/dorvane/sample.sql \
         /usr/share/applications/dorvane.desktop /usr/share/icons/hicolor/48x48/apps/dorvane.png; do
  [ -f "$f" ] || fail "$f missing after install"
done
odbcinst -q -d | grep -q . || fail "no ODBC driver registered"
desktop-file-validate /usr/share/applications/dorvane*.desktop || fail "an installed launcher is not valid"
appstreamcli validate --no-net /usr/share/metainfo/invalid.dorvane.Dorvane.metainfo.xml \
  || fail "the installed AppStream metadata is not valid"

# The command the desktop launcher runs.
exec_cmd=$(sed -n 's/^Exec=//p' /usr/share/applications/dorvane.desktop)
[ -n "$exec_cmd" ] || fail "dorvane.desktop has no Exec line"

for n in 1 2; do
  user="dvdeb$n$$"
  home="$work/home$n"
  useradd -M -d "$home" -s /bin/sh "$user"
  users+=("$user")
  mkdir -p "$home" && chown "$user:" "$home"
  out=$(cd "$home" && runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin \
          QT_QPA_PLATFORM=offscreen DORVANE_STARTUP_PROBE=1 timeout 120 $exec_cmd 2>"$work/err$n") ||
    { cat "$work/err$n" >&2; fail "$user: $exec_cmd did not start"; }
  [ "$out" = "dorvane-startup-shown" ] || { cat "$work/err$n" >&2; fail "$user: no start-up report (got '$out')"; }
  data="$home/.local/share/dorvane"
  for f in Dorvane.mdb Sample.db; do
    [ -f "$data/$f" ] || fail "$user: $data/$f was not created"
    [ "$(stat -c %U "$data/$f")" = "$user" ] || fail "$user: $data/$f is not the user's own"
  done
  registered=$(sqlite3 "$data/Dorvane.mdb" "SELECT DatabaseFileSpec FROM Databases WHERE DatabaseName = 'Sample'")
  [ "$registered" = "$data/Sample.db" ] || fail "$user: Sample registered as '$registered'"
  # The sample answers through the SQLite ODBC driver the package depends on, as Dorvane reaches it.
  rows=$(echo "SELECT count(*) FROM sqlite_master WHERE type = 'table'" |
         runuser -u "$user" -- isql -b -d, -k "Driver=$(odbcinst -q -d | tr -d '[]' | grep -m1 -i sqlite3);Database=$data/Sample.db")
  [ "${rows//[^0-9]/}" -gt 0 ] 2>/dev/null || fail "$user: the sample database gave no tables through ODBC ($rows)"
  echo "   $user: store and sample in $data, sample readable through ODBC"
done

echo "== removing the package"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq dorvane >/dev/null
for p in Dorvane Upgrade Orvella Jotwell; do
  [ ! -e "/usr/bin/$p" ] || fail "/usr/bin/$p left behind"
done
[ ! -e /usr/share/dorvane ] || fail "/usr/share/dorvane left behind"
[ ! -e /usr/share/applications/dorvane.desktop ] || fail "launcher left behind"
for n in 1 2; do
  for f in Dorvane.mdb Sample.db; do
    [ -f "$work/home$n/.local/share/dorvane/$f" ] || fail "user $n lost $f on removal"
  done
done
echo "deb_roundtrip: passed"
