# Throw-away PostgreSQL cluster for the test run: sourced by .ci/run.
# pg_start: initdb into a temporary folder, start on a free loopback port with
# a private socket folder (as the postgres user when run as root), create the
# test role and database. pg_stop: stop the server and remove the folder.
# Exports POS_PG_SOCKET_DIR, POS_PG_PORT, POS_PG_DB, POS_PG_USER, POS_PG_PASSWORD.

pg_start() {
  PG_BIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  PG_ROOT=$(mktemp -d /tmp/tabrel-pg.XXXXXX); PG_AS=()
  if [ "$(id -u)" = 0 ]; then PG_AS=(runuser -u postgres --); chown postgres:postgres "$PG_ROOT"; fi
  chmod 755 "$PG_ROOT"
  export POS_PG_SOCKET_DIR=$PG_ROOT/sock
  "${PG_AS[@]}" mkdir -m 755 "$POS_PG_SOCKET_DIR"
  (cd /tmp && "${PG_AS[@]}" "$PG_BIN/initdb" -D "$PG_ROOT/data" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=peer --auth-host=scram-sha-256 --no-sync >"$PG_ROOT/initdb.log" 2>&1) \
      || { cat "$PG_ROOT/initdb.log"; return 1; }
  local port started=0
  for port in $(seq 54329 54399); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    if (cd /tmp && "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_ROOT/data" -l "$PG_ROOT/server.log" -w -t 30 \
        -o "-p $port -k $POS_PG_SOCKET_DIR -c listen_addresses=127.0.0.1 -c max_connections=300 -c fsync=off \
            -c synchronous_commit=off -c full_page_writes=off" start >/dev/null); then started=1; break; fi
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
  (cd /tmp && "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_ROOT/data" -m fast -w stop >/dev/null) || true
  rm -rf "$PG_ROOT"; PG_ROOT=
}
