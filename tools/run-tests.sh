#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite under a virtual X server.
# Widget tests use the offscreen platform; tests that need OpenGL switch to xcb themselves.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTREL_BUILD_DIR:-$root/build}"
t0=$(date +%s)
"$root/tools/setup.sh"
t1=$(date +%s)
"$root/tools/build.sh" "$@"
t2=$(date +%s)
# Where the build time went (meaningful for a clean build such as CI's).
python3 "$root/tools/build-times.py" "$build" --top 5 || true
export QT_QPA_PLATFORM=offscreen
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure --parallel "${VANTREL_JOBS:-$(nproc)}" || status=$?
t3=$(date +%s)
echo "Times: setup $((t1 - t0)) s, build $((t2 - t1)) s, tests $((t3 - t2)) s"
exit $status
