#!/usr/bin/env bash
# Builds a fuzz target with clang, libFuzzer and the address and undefined-behaviour sanitizers into
# build-fuzz/ (or $VANTREL_FUZZ_BUILD_DIR) and runs it for a bounded time on a scratch copy of its
# seed corpus. Usage: tools/run-fuzz.sh [target] [seconds, default 60]
#   BvDocumentReaderFuzzer (default)  the document reader, seeds in tests/data/fuzz/document
#   HxOccPdfShapeBuilderFuzzer        shapes from PDF vector data, seeds in tests/data/fuzz/pdf
# A number alone as the first argument is taken as the seconds of the document reader's run.
# Inputs that fail are written as crash-*/leak-*/timeout-* files into the current folder; add a
# minimised one to the target's seed folder so the test suite replays it from then on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
target="BvDocumentReaderFuzzer"
if [[ $# -gt 0 && ! "$1" =~ ^[0-9]+$ ]]; then
  target="$1"
  shift
fi
seconds="${1:-60}"
case "$target" in
  BvDocumentReaderFuzzer) seeds="$root/tests/data/fuzz/document"; max_len=65536 ;;
  HxOccPdfShapeBuilderFuzzer) seeds="$root/tests/data/fuzz/pdf"; max_len=16384 ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=ON -DVANTREL_BUILD_TESTS=OFF
cmake --build "$build" --parallel "${VANTREL_JOBS:-$(nproc)}" --target "$target"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$seeds/"* "$work/"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/support/ubsan.supp"
"$build/$target" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 "$work"
