#!/usr/bin/env bash
# Installs everything, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tabrel_install_deps
tabrel_build RelWithDebInfo build-release
exec ./build-release/app/tabrel "$@"
