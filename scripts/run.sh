#!/usr/bin/env bash
# Installs what is missing, builds the program (and nothing else) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tabrel_install_deps
tabrel_build RelWithDebInfo build-release tabrel
exec ./build-release/app/tabrel "$@"
