#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 60).
# Fails on any crash, hang or sanitizer report. Seeds live in fuzz/corpus/<target>/; inputs found
# during the run go to a scratch folder, not into the repository. An input that crashed a target
# is kept in $MIRLET_FUZZ_ARTIFACTS (default build-fuzz/artifacts/) and its path printed, so it
# can be replayed: build-fuzz/fuzz/<target> <input>.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
build_dir=${MIRLET_FUZZ_BUILD_DIR:-$top/build-fuzz}

source "$top/scripts/packages.sh"
install_missing clang libclang-rt-14-dev cmake ninja-build qt6-base-dev libqscintilla2-qt6-dev

cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMIRLET_FUZZ=ON -DMIRLET_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target fuzzers -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$top"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    [ -x "$build_dir/fuzz/$name" ] && targets+=("$name")
  done
fi

artifacts=${MIRLET_FUZZ_ARTIFACTS:-$build_dir/artifacts}
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

printf '%-22s %12s %8s\n' target executions seconds
for name in "${targets[@]}"; do
  mkdir -p "$scratch/$name"
  seeds="$top/fuzz/corpus/$name"
  log="$scratch/$name.log"
  if ! "$build_dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
       -artifact_prefix="$artifacts/$name-" "$scratch/$name" ${seeds:+$( [ -d "$seeds" ] && echo "$seeds")} \
       >"$log" 2>&1; then
    echo "FAILED: $name"
    tail -n 40 "$log"
    ls "$artifacts"/"$name"-* 2>/dev/null | head -n 3 | while read -r artifact; do
      echo "kept input: $artifact"
      echo "  first bytes: $(head -c 64 "$artifact" | od -An -tx1 | head -n 4)"
    done
    exit 1
  fi
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
  time=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE 'in [0-9]+' | grep -oE '[0-9]+' || echo "$seconds")
  printf '%-22s %12s %8s\n' "$name" "$runs" "$time"
done
