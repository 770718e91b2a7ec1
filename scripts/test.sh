#!/usr/bin/env bash
# Installs everything, builds, and runs every test on both engines against a
# private PostgreSQL server that it starts and stops itself.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source .ci/pg.sh
tabrel_install_deps

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d /tmp/tabrel-xdg.XXXXXX)
export XDG_RUNTIME_DIR
trap 'pg_stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT
pg_start
export PGPORT=$POS_PG_PORT

tabrel_build Debug build
# The PostgreSQL tests must run, never skip: CI makes them fail instead.
export CI=${CI:-true}
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
