#!/usr/bin/env bash
# Builds the document-reader fuzz target with clang, libFuzzer and the address and undefined-
# behaviour sanitizers into build-fuzz/ (or $VANTREL_FUZZ_BUILD_DIR) and runs it for a bounded
# time on a scratch copy of the seed corpus. Usage: tools/run-fuzz.sh [seconds, default 60]
# Inputs that fail are written as crash-*/leak-*/timeout-* files into the current folder; add a
# minimised one to tests/data/fuzz/document so the test suite replays it from then on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=ON -DVANTREL_BUILD_TESTS=OFF
cmake --build "$build" --parallel "${VANTREL_JOBS:-$(nproc)}" --target BvDocumentReaderFuzzer
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/tests/data/fuzz/document/"* "$work/"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/support/ubsan.supp"
"$build/BvDocumentReaderFuzzer" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 "$work"
