#!/usr/bin/env bash
# Installs what is missing, builds tabrel-setup (and nothing else) and runs it:
#   bash scripts/setup.sh HOST [--upgrade] [--database NAME]
# prepares the PostgreSQL database dbzodu on HOST for the program (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tabrel_install_deps
tabrel_build RelWithDebInfo build-release tabrel-setup
exec ./build-release/app/tabrel-setup "$@"
