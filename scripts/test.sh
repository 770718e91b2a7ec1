#!/usr/bin/env bash
# Installs everything (the PostgreSQL server too), builds, and runs every test
# on both engines against a private PostgreSQL server that it starts and stops
# itself. Arguments go to ctest (say -R tst_report to run a few);
# TABREL_BUILD_DIR names another build folder than build/; TABREL_JOBS limits
# the jobs of the build and of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source .ci/pg.sh
tabrel_install_deps postgresql
jobs=$(tabrel_jobs)

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d /tmp/tabrel-xdg.XXXXXX)
export XDG_RUNTIME_DIR
trap 'pg_remove_all; rm -rf "${TABREL_PG_SERVERS:-}"; pg_stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT
pg_start
# Servers of their own that tests start (and a failed test may leave behind).
TABREL_PG_SERVERS=$(mktemp -d /tmp/tabrel-pg-servers.XXXXXX)
chmod 755 "$TABREL_PG_SERVERS"
export TABREL_PG_SERVERS
export PGPORT=$POS_PG_PORT

build_dir=${TABREL_BUILD_DIR:-build}
tabrel_build Debug "$build_dir"
# The PostgreSQL tests must run, never skip: CI makes them fail instead.
export CI=${CI:-true}
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" --timeout 300 "$@"
