#!/usr/bin/env bash
# Test fixture "odbc_env" (clean-up): stops the throw-away PostgreSQL cluster and MariaDB server
# that odbc_env_setup.sh started for $DORVANE_TESTENV (first argument) and removes their folders.
# The ODBC ini files stay (harmless; rewritten by the next set-up).
set -uo pipefail
TESTENV=${1:?usage: odbc_env_cleanup.sh TESTENV}
PGBIN=/usr/lib/postgresql/15/bin
bash "$(dirname "$0")/mariadb_env_cleanup.sh" "$TESTENV"
[ -f "$TESTENV/pg.dir" ] || exit 0
PGDIR=$(cat "$TESTENV/pg.dir")
case "$PGDIR" in /tmp/dorvane-pg.*) ;; *) echo "refusing to remove $PGDIR" >&2; exit 1 ;; esac
if [ -f "$PGDIR/data/postmaster.pid" ]; then
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$PGBIN/pg_ctl" -D "$PGDIR/data" -m fast -w -t 30 stop >/dev/null 2>&1 \
      || runuser -u postgres -- "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate -w stop >/dev/null 2>&1
  else
    "$PGBIN/pg_ctl" -D "$PGDIR/data" -m fast -w -t 30 stop >/dev/null 2>&1 \
      || "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate -w stop >/dev/null 2>&1
  fi
fi
rm -rf "$PGDIR"
rm -f "$TESTENV/pg.dir" "$TESTENV/pg.env"
exit 0
