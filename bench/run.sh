#!/usr/bin/env bash
# The benchmark suite: builds in Release, generates its inputs, runs every measurement several
# times after a warm-up and prints one line per figure, "name: ours X, floor Y, ratio X/Y (target T)",
# with medians, then a verdict. Everything runs offscreen on a fresh settings folder.
#   bench/run.sh [runs]
# With MIRLET_BENCH_PEERS=<rounds>, the side-by-side run with other editors (bench/peers.sh, on a
# real X server, many minutes) follows, with its own verdict.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-9}
build_dir=${MIRLET_BENCH_BUILD_DIR:-$top/build-bench}

MIRLET_BUILD_DIR=$build_dir MIRLET_BUILD_TYPE=Release "$top/scripts/setup.sh" >/dev/null
cmake --build "$build_dir" --target benchmarks -j"$(nproc)" >/dev/null
bin=$build_dir/bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Crash recovery files go here, not into the user's own folder.
export XDG_STATE_HOME=$work/state

"$bin/make_cog" 10240 "$work/10k.cog"
"$bin/make_cog" 1048576 "$work/1m.cog"
"$bin/make_cog" 8388608 "$work/8m.cog"

failures=0
# figure <name> <ours> <floor> <target> [unit]
figure() {
  local name=$1 ours=$2 floor=$3 target=$4 unit=${5:-ms}
  local ratio
  ratio=$(awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  local verdict
  verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t ? "met" : "MISSED") }')
  [ "$verdict" = met ] || failures=$((failures + 1))
  printf '%s: ours %s %s, floor %s %s, ratio %s (target %s) %s\n' "$name" "$ours" "$unit" "$floor" "$unit" "$ratio" "$target" "$verdict"
}

measure() { "$bin/measure" "$runs" "$@"; }
# The editor on an empty settings folder, made afresh for every run.
mirlet() { "$bin/measure" "$runs" --fresh-config "$work/config" "$bin/mirlet_first_paint" "$@"; }

read -r floor_start _ < <(measure "$bin/floor_startup")
read -r ours_start _ < <(mirlet)
figure "start-up, empty settings, to first paint" "$ours_start" "$floor_start" 1.3
read -r ours_start_cog _ < <(mirlet "$work/10k.cog")
figure "start-up with a 10 KB cog, to first paint" "$ours_start_cog" "$floor_start" 1.5

for size in 1m 8m; do
  read -r floor_time floor_peak < <(measure "$bin/floor_load" "$work/$size.cog")
  read -r ours_time ours_peak < <(mirlet "$work/$size.cog")
  figure "open a ${size^^}B cog, time to first paint" "$ours_time" "$floor_time" 1.1
  figure "open a ${size^^}B cog, peak memory" "$ours_peak" "$floor_peak" 1.15 KiB
done

# Each window's first show in a fresh process (the verb table is read on the way).
for window in add verbs; do
  times=()
  for _ in $(seq 0 "$runs"); do
    rm -rf "$work/config"
    mkdir -p "$work/config"
    times+=("$(XDG_CONFIG_HOME=$work/config "$bin/bench_inprocess" --first-show "$window" 2>/dev/null)")
  done
  shown=$(printf '%s\n' "${times[@]:1}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  case $window in
    add) figure "Add Verb window, first show with the table loaded" "$shown" "$floor_start" 0.5 ;;
    verbs) figure "Verb list window, first show with the table loaded" "$shown" "$floor_start" 0.5 ;;
  esac
done

# A level's whole cog folder: 500 generated cogs of 6 to 14 KB (the generator's symbols section
# alone takes about 5 KB) in ten subfolders, checked by mirlet-check in one process (the checker's
# figure; no floor to compare with).
for i in $(seq 0 499); do
  mkdir -p "$work/level/part$((i % 10))"
  "$bin/make_cog" $((6144 + (i * 7919) % 8192)) "$work/level/part$((i % 10))/cog$i.cog"
done
# Status 1 (findings) is a successful run here; measure takes only status 0 as one.
read -r ours_folder _ < <(measure sh -c '"$0" --quiet "$1" >/dev/null; [ $? -le 1 ]' \
  "$build_dir/src/cli/mirlet-check" "$work/level")
echo "mirlet-check on a folder of 500 cogs (6-14 KB): $ours_folder ms (report)"
"$bin/lsp_diagnostics" "$runs" "$work/1m.cog"
# The server as a process: 10,000 one-character edits to the 1 MB cog, and its memory with the cog
# open (bench/lsp_server also times a request while a big cog is opened: see docs/performance.md).
"$bin/lsp_server" edits "$build_dir/src/lsp/mirlet-lsp" "$work/1m.cog" 10000
"$bin/lsp_server" memory "$build_dir/src/lsp/mirlet-lsp" "$work/1m.cog"

# Find in Files on 1,000 cogs in one folder: the real cogs of the test data, copied round until
# there are 1,000 (a level holds a few hundred).
mkdir -p "$work/findfiles"
mapfile -t real_cogs < <(find "$top/tests/data/cogs" -maxdepth 1 -name '*.cog' | sort)
for i in $(seq 0 999); do
  cp "${real_cogs[$((i % ${#real_cogs[@]}))]}" "$(printf '%s/findfiles/cog%04d.cog' "$work" "$i")"
done
while IFS= read -r line; do
  echo "$line"
  case "$line" in *MISSED*) failures=$((failures + 1)) ;; esac
done < <("$bin/find_in_files" "$runs" "$work/findfiles")

# Find in Files over 10,000 cogs in a tree of 100 folders, beside grep -rin on the same tree.
mkdir -p "$work/findtree/part00"
for i in $(seq 0 99); do
  cp "${real_cogs[$((i % ${#real_cogs[@]}))]}" "$(printf '%s/findtree/part00/cog%03d.cog' "$work" "$i")"
done
for part in $(seq 1 99); do
  cp -r "$work/findtree/part00" "$(printf '%s/findtree/part%02d' "$work" "$part")"
done
while IFS= read -r line; do
  echo "$line"
  case "$line" in *MISSED*) failures=$((failures + 1)) ;; esac
done < <("$bin/find_in_files" --against-grep "$runs" "$work/findtree")
XDG_CONFIG_HOME=$work/config "$bin/bench_inprocess" --find-in-files "$runs" "$work/findtree" 2>/dev/null

rm -rf "$work/config"
mkdir -p "$work/config"
while IFS= read -r line; do
  echo "$line"
  case "$line" in *MISSED*) failures=$((failures + 1)) ;; esac
done < <(XDG_CONFIG_HOME=$work/config "$bin/bench_inprocess" "$runs" "$work/1m.cog" "$work/8m.cog" 2>/dev/null)

# Typing with crash recovery on and off: off when the recovery folder cannot be made (its parent
# is a regular file).
touch "$work/not-a-folder"
read -r typing_on _ < <(XDG_CONFIG_HOME=$work/config "$bin/bench_inprocess" --typing "$runs" "$work/1m.cog" 2>/dev/null)
read -r typing_off _ < <(XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/not-a-folder "$bin/bench_inprocess" --typing "$runs" "$work/1m.cog" 2>/dev/null)
echo "Typing in a 1 MB cog, per key: crash recovery on $typing_on ms, off $typing_off ms (report)"
XDG_CONFIG_HOME=$work/config "$bin/bench_inprocess" --live-check "$runs" "$work/1m.cog" 2>/dev/null

echo "nproc $(nproc), $(qmake6 -query QT_VERSION 2>/dev/null | sed 's/^/Qt /' || echo 'Qt 6')"
if [ "$failures" -eq 0 ]; then
  echo "verdict: every target met"
else
  echo "verdict: $failures target(s) missed"
fi

if [ -n "${MIRLET_BENCH_PEERS:-}" ]; then
  echo
  "$top/bench/peers.sh" "$MIRLET_BENCH_PEERS"
fi
