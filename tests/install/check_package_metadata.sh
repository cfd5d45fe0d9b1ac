#!/usr/bin/env bash
# What software centres and apt see of the package: the AppStream metadata and the launchers
# pass their validators, and the package recommends the ODBC driver of every database kind the
# README shows how to reach (each a real Debian package).
#
#   bash check_package_metadata.sh <build-dir> <metainfo.xml> <launcher.desktop>...
set -euo pipefail
build=${1:?build dir}; metainfo=${2:?metainfo}; shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || { echo "$out"; fail "appstreamcli validate refused $metainfo"; }
echo "$out"
# Warnings count as failures too; infos and pedantic notes do not.
if echo "$out" | grep -q '^[EW]:'; then fail "appstreamcli validate reported errors or warnings"; fi

out=$(desktop-file-validate "$@" 2>&1) || { echo "$out"; fail "desktop-file-validate refused a launcher"; }
[ -z "$out" ] || { echo "$out"; fail "desktop-file-validate reported something"; }
# The metainfo names the main launcher, which must be one of those shipped.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
found=no
for f in "$@"; do [ "$(basename "$f")" = "$launchable" ] && found=yes; done
[ "$found" = yes ] || fail "the metainfo's launchable $launchable is not a shipped launcher"

recommends=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
echo "Recommends: $recommends"
for p in libsqliteodbc odbc-postgresql odbc-mariadb odbc-mdbtools; do
  echo ", $recommends," | grep -q ", $p," || fail "the package does not recommend $p"
done
IFS=',' read -ra wanted <<<"$recommends"
for p in "${wanted[@]}"; do
  p=$(echo "$p" | xargs)
  apt-cache show "$p" >/dev/null 2>&1 || fail "$p is not a package apt knows"
done
echo "package metadata OK"
