# Installs the Debian packages that building and running need, and those
# named as arguments (test.sh adds the PostgreSQL server, which only the tests
# run). Idempotent: installs only what is missing. Sourced by run.sh, setup.sh
# and test.sh.
tabrel_install_deps() {
  local pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
              libsqlite3-dev libsodium-dev fonts-dejavu-core fonts-liberation fonts-urw-base35)
  pkgs+=("$@")
  local missing=() p
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" </dev/null >/dev/null
  fi
}

# tabrel_jobs: how many jobs run side by side: TABREL_JOBS when set (a whole
# number from 1), else one for each processor.
tabrel_jobs() {
  local jobs=${TABREL_JOBS:-$(nproc)}
  if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "TABREL_JOBS must be a whole number from 1, not '$jobs'" >&2
    return 1
  fi
  echo "$jobs"
}

# tabrel_build TYPE DIR [TARGET...]: configures DIR and builds the targets
# named (every target when none is named), TABREL_JOBS jobs at a time.
tabrel_build() {
  local type=$1 dir=$2 jobs
  shift 2
  jobs=$(tabrel_jobs)
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j"$jobs" "${targets[@]}"
}
