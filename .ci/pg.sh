# Throw-away PostgreSQL cluster for the test run: sourced by .ci/run.
# pg_start: initdb into a temporary folder, start on a free loopback port with
# a private socket folder (as the postgres user when run as root), create the
# test role and database. pg_stop: stop the server and remove the folder.
# Exports POS_PG_SOCKET_DIR, POS_PG_PORT, POS_PG_DB, POS_PG_USER, POS_PG_PASSWORD.
# With PG_TCP=0 the server listens on its socket folder alone; with
# PG_SYNC_COMMIT=on a commit is written before it returns, so that it
# outlives a server killed at once.
#
# Run as a command it serves the tests that stop or restart a server, which
# must not be the one every other test shares:
#   bash .ci/pg.sh start                 a server of its own; prints KEY=VALUE lines
#   bash .ci/pg.sh restart ROOT [MODE]   MODE fast (default) or immediate
#   bash .ci/pg.sh stop ROOT | up ROOT   stops it, starts it again
#   bash .ci/pg.sh remove ROOT           stops it and removes its folder
# With TABREL_PG_SERVERS set, their folders go there, so that whoever set it
# removes every one a failed test left running:  pg_remove_all.

pg_at() {
  PG_BIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  PG_ROOT=$1; PG_AS=()
  if [ "$(id -u)" = 0 ]; then PG_AS=(runuser -u postgres --); fi
}

pg_ctl_as() {
  (cd /tmp && "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_ROOT/data" "$@")
}

pg_start() {
  pg_at "$(mktemp -d "${TABREL_PG_SERVERS:-/tmp}/tabrel-pg.XXXXXX")"
  if [ "$(id -u)" = 0 ]; then chown postgres:postgres "$PG_ROOT"; fi
  chmod 755 "$PG_ROOT"
  export POS_PG_SOCKET_DIR=$PG_ROOT/sock
  "${PG_AS[@]}" mkdir -m 755 "$POS_PG_SOCKET_DIR"
  (cd /tmp && "${PG_AS[@]}" "$PG_BIN/initdb" -D "$PG_ROOT/data" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=peer --auth-host=scram-sha-256 --no-sync >"$PG_ROOT/initdb.log" 2>&1) \
      || { cat "$PG_ROOT/initdb.log"; return 1; }
  local port started=0 listen=127.0.0.1
  [ "${PG_TCP:-1}" = 0 ] && listen="''"
  for port in $(seq 54329 54399); do
    [ "$listen" = 127.0.0.1 ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    echo "-p $port -k $POS_PG_SOCKET_DIR -c listen_addresses=$listen -c max_connections=300 -c fsync=off" \
         "-c synchronous_commit=${PG_SYNC_COMMIT:-off} -c full_page_writes=off" >"$PG_ROOT/options"
    if pg_ctl_as -l "$PG_ROOT/server.log" -w -t 30 -o "$(cat "$PG_ROOT/options")" start >/dev/null; then
      started=1; break
    fi
  done
  [ "$started" = 1 ] || { echo "postgres did not start"; cat "$PG_ROOT/server.log"; return 1; }
  export POS_PG_PORT=$port POS_PG_DB=pos_test POS_PG_USER=pos_app POS_PG_PASSWORD=pos_pw
  "${PG_AS[@]}" "$PG_BIN/psql" -X -q -h "$POS_PG_SOCKET_DIR" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 <<SQL
CREATE ROLE pos_app LOGIN PASSWORD 'pos_pw' CREATEDB;
CREATE ROLE "$(id -un)" LOGIN CREATEDB CREATEROLE;
CREATE DATABASE pos_test OWNER "$(id -un)";
\c pos_test
CREATE EXTENSION IF NOT EXISTS citext;
SQL
}

pg_stop() {
  [ -n "${PG_ROOT:-}" ] && [ -d "$PG_ROOT/data" ] || return 0
  pg_ctl_as -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_ROOT"; PG_ROOT=
}

pg_remove_all() {
  local root
  [ -n "${TABREL_PG_SERVERS:-}" ] || return 0
  for root in "$TABREL_PG_SERVERS"/tabrel-pg.*; do
    [ -d "$root" ] && (pg_at "$root"; pg_stop)
  done
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start)
      PG_TCP=0 PG_SYNC_COMMIT=on pg_start >&2
      echo "POS_PG_ROOT=$PG_ROOT"; echo "POS_PG_SOCKET_DIR=$POS_PG_SOCKET_DIR"
      echo "POS_PG_PORT=$POS_PG_PORT"; echo "POS_PG_DB=$POS_PG_DB" ;;
    restart) pg_at "$2"; pg_ctl_as -m "${3:-fast}" -w -t 30 restart >/dev/null ;;
    stop) pg_at "$2"; pg_ctl_as -m fast -w -t 30 stop >/dev/null ;;
    up) pg_at "$2"; pg_ctl_as -l "$PG_ROOT/server.log" -w -t 30 -o "$(cat "$PG_ROOT/options")" start >/dev/null ;;
    remove) pg_at "$2"; pg_stop ;;
    *) echo "usage: $0 start | restart ROOT [fast|immediate] | stop ROOT | up ROOT | remove ROOT" >&2; exit 2 ;;
  esac
fi
