#!/usr/bin/env bash
# Test fixture "odbc_env" (set-up): a throw-away PostgreSQL 15 cluster and a private unixODBC
# configuration in $DORVANE_TESTENV (first argument). Tests point ODBCSYSINI at that folder and
# ODBCINI at its odbc.ini (dorvane_test(... ODBC) does this).
#
# DSNs written to ${DORVANE_TESTENV}/odbc.ini (other tests use them):
#   dv_pg       PostgreSQL Unicode driver, 127.0.0.1:54329 (another port when 54329 is taken by a
#               cluster that is not ours: read PGPORT from ${DORVANE_TESTENV}/pg.env), database
#               dorvane_test; no saved user/password: log in as dorvane / dorvane_pw
#               (scram-sha-256). The role owns the database and may create anything in it.
#               A second role dorvane_semi / se;mi{p}w (a password that needs brace quoting).
#   dv_pg_down  the same driver on 127.0.0.1:54330 where nothing listens (server down)
#   dv_sqlite   SQLite3 driver on ${DORVANE_TESTENV}/dv_sqlite.db (created empty by this script)
#   dv_pg_saved       as dv_pg, with the user and password dorvane / dorvane_pw saved in the DSN
#   dv_sqlite_missing SQLite3 driver on a file that does not exist
#   dv_mdb_missing    mdbtools on a file that does not exist (that driver gives no diagnostic)
#   dv_sqlite{b}      dv_sqlite's file under a name with braces
#   dv_mariadb, dv_mariadb_down  added by the fixture "mariadb_env" (mariadb_env_setup.sh)
# Drivers in ${DORVANE_TESTENV}/odbcinst.ini, by library path: [SQLite3], [PostgreSQL Unicode],
# [PostgreSQL ANSI], [MDBTools] (the ANSI mdbtools library); [MariaDB Unicode] comes with dv_mariadb.
# ${DORVANE_TESTENV}/pg.env holds PGHOST (the socket folder), PGPORT, PGDIR for scripts.
#
# Runs as root (initdb/pg_ctl through `runuser -u postgres --`, the cluster in a /tmp folder
# owned by postgres) or as an ordinary user (run directly). Idempotent: a cluster left by an
# earlier (killed) run of the same test folder is stopped and removed first.
set -euo pipefail

TESTENV=${1:?usage: odbc_env_setup.sh TESTENV}
PGBIN=/usr/lib/postgresql/15/bin
ODBCLIB=/usr/lib/x86_64-linux-gnu/odbc
DOWN_PORT=54330
HERE=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$TESTENV"
TESTENV=$(cd "$TESTENV" && pwd)

# Stop what an earlier run of this test folder left behind, and MariaDB servers of test folders
# that no longer record them.
bash "$HERE/odbc_env_cleanup.sh" "$TESTENV" >/dev/null 2>&1 || true
bash "$HERE/mariadb_env_cleanup.sh" --orphans >/dev/null 2>&1 || true

if [ "$(id -u)" = 0 ]; then
  PGUSER_OS=postgres
  as_pg() { runuser -u postgres -- "$@"; }
else
  PGUSER_OS=$(id -un)
  as_pg() { "$@"; }
fi

# Orphans: clusters of ours whose test folder no longer records them (the folder was deleted
# while its cluster ran). Clusters of other, live test folders are left alone.
for pid_file in /tmp/dorvane-pg.*/data/postmaster.pid; do
  [ -e "$pid_file" ] || continue
  d=$(dirname "$(dirname "$pid_file")")
  owner=$(cat "$d/owner" 2>/dev/null || true)
  if [ -z "$owner" ] || [ "$(cat "$owner/pg.dir" 2>/dev/null || true)" != "$d" ]; then
    as_pg "$PGBIN/pg_ctl" -D "$d/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$d" 2>/dev/null || true
  fi
done

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
next_free_port() {   # the first free port from $1 on, in steps of 2, never the "down" port
  local p=$1
  while port_busy "$p" || [ "$p" = "$DOWN_PORT" ]; do
    p=$((p + 2))
    [ "$p" -lt 54400 ] || { echo "no free port for PostgreSQL" >&2; return 1; }
  done
  echo "$p"
}
PORT=$(next_free_port 54329)

PGDIR=$(mktemp -d /tmp/dorvane-pg.XXXXXX)
chmod 755 "$PGDIR"
echo "$TESTENV" > "$PGDIR/owner"
echo "$PGDIR" > "$TESTENV/pg.dir"
chown "$PGUSER_OS" "$PGDIR"

as_pg "$PGBIN/initdb" -D "$PGDIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$PGDIR/initdb.log" 2>&1 \
  || { cat "$PGDIR/initdb.log" >&2; exit 1; }
as_pg tee -a "$PGDIR/data/postgresql.conf" >/dev/null <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$PGDIR'
unix_socket_permissions = 0700
password_encryption = scram-sha-256
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 32MB
max_connections = 60
CONF
as_pg tee "$PGDIR/data/pg_hba.conf" >/dev/null <<HBA
# The unix socket (owner only, 0700) trusts; TCP asks for a password.
local all all trust
host  all all 127.0.0.1/32 scram-sha-256
HBA
# Another test run may take the same free port at the same moment: then try the next one.
for attempt in 1 2 3 4 5; do
  echo "port = $PORT" | as_pg tee -a "$PGDIR/data/postgresql.conf" >/dev/null
  if as_pg "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w -t 60 start >/dev/null; then
    break
  fi
  if [ "$attempt" = 5 ] || ! grep -q "could not bind\|already in use" "$PGDIR/server.log"; then
    cat "$PGDIR/server.log" >&2
    exit 1
  fi
  PORT=$(next_free_port $((PORT + 2)))
done

psql_su() { as_pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGDIR" -p "$PORT" -U postgres "$@"; }
psql_su -d postgres -c "CREATE ROLE dorvane LOGIN PASSWORD 'dorvane_pw'" >/dev/null
psql_su -d postgres -c "CREATE DATABASE dorvane_test OWNER dorvane" >/dev/null
psql_su -d dorvane_test -c "GRANT ALL ON SCHEMA public TO dorvane" >/dev/null
# A second login whose password needs ODBC brace quoting (it holds ';', '{' and '}').
psql_su -d postgres -c "CREATE ROLE dorvane_semi LOGIN PASSWORD 'se;mi{p}w'" >/dev/null

cat > "$TESTENV/pg.env" <<ENV
PGHOST=$PGDIR
PGPORT=$PORT
PGDIR=$PGDIR
ENV

cat > "$TESTENV/odbcinst.ini" <<INI
[SQLite3]
Description=SQLite3 ODBC Driver
Driver=$ODBCLIB/libsqlite3odbc.so

[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode version)
Driver=$ODBCLIB/psqlodbcw.so

[PostgreSQL ANSI]
Description=PostgreSQL ODBC driver (ANSI version)
Driver=$ODBCLIB/psqlodbca.so

[MDBTools]
Description=MDBTools Driver
Driver=$ODBCLIB/libmdbodbc.so
INI

rm -f "$TESTENV/dv_sqlite.db"
sqlite3 "$TESTENV/dv_sqlite.db" "PRAGMA user_version = 1;" 2>/dev/null || : > "$TESTENV/dv_sqlite.db"

cat > "$TESTENV/odbc.ini" <<INI
[dv_pg]
Description=Dorvane test PostgreSQL
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$PORT
Database=dorvane_test

[dv_pg_down]
Description=Dorvane test PostgreSQL (nothing listens)
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$DOWN_PORT
Database=dorvane_test

[dv_sqlite]
Description=Dorvane test SQLite
Driver=SQLite3
Database=$TESTENV/dv_sqlite.db

[dv_pg_saved]
Description=Dorvane test PostgreSQL with its own login
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$PORT
Database=dorvane_test
Username=dorvane
Password=dorvane_pw

[dv_sqlite_missing]
Description=Dorvane test SQLite on a file that does not exist
Driver=SQLite3
Database=$TESTENV/missing/dv_missing.db

[dv_mdb_missing]
Description=Dorvane test Access file that does not exist (mdbtools fails without a diagnostic)
Driver=MDBTools
Database=$TESTENV/missing/dv_missing.mdb

[dv_sqlite{b}]
Description=Dorvane test SQLite under a name with braces
Driver=SQLite3
Database=$TESTENV/dv_sqlite.db
INI
rm -rf "$TESTENV/missing"

echo "odbc_env ready: PostgreSQL on 127.0.0.1:$PORT ($PGDIR), DSNs in $TESTENV/odbc.ini"
