#!/usr/bin/env bash
# Builds the program and its tests a second time with AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug, in build-asan or $MIRLET_ASAN_BUILD_DIR) and runs the whole test suite under them headless,
# leak checking on. Fails on any failing test; a sanitizer report fails the test it happens in.
# Leak reports are suppressed only for the toolkit's own one-time allocations (tests/lsan.supp),
# address reports only inside a system library named in tests/asan.supp.
#   scripts/sanitize.sh [ctest arguments...]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MIRLET_ASAN_BUILD_DIR:-$top/build-asan}

started=$SECONDS
MIRLET_BUILD_DIR="$build_dir" MIRLET_BUILD_TYPE=Debug MIRLET_CMAKE_ARGS="-DMIRLET_SANITIZE=ON" \
  "$top/scripts/setup.sh"
built=$SECONDS

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:strict_string_checks=1:suppressions=$top/tests/asan.supp
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@" || status=$?

echo "sanitizer build: $((built - started)) s, tests under the sanitizers: $((SECONDS - built)) s"
exit $status
