#!/usr/bin/env bash
# Configures and builds Vantrel into build/ (or $VANTREL_BUILD_DIR).
# Extra arguments are passed to CMake's configure step (e.g. -DVANTREL_SANITIZE=ON).
# Compiles through ccache when it is installed (CCACHE_DISABLE=1 turns it off for one build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTREL_BUILD_DIR:-$root/build}"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Checkouts at different paths share cached objects: paths under the base directory are hashed
  # relative to the build folder, and the build folder itself is left out of the hash (the line
  # tables of a cached object may then name the other checkout's build folder).
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VANTREL_BUILD_TYPE:-RelWithDebInfo}" \
  "${launcher[@]}" "$@"
cmake --build "$build" --parallel "${VANTREL_JOBS:-$(nproc)}"
