#!/usr/bin/env bash
# Configures and builds Vantrel into build/ (or $VANTREL_BUILD_DIR).
# Extra arguments are passed to CMake's configure step (e.g. -DVANTREL_SANITIZE=ON).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VANTREL_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build" --parallel "${VANTREL_JOBS:-$(nproc)}"
