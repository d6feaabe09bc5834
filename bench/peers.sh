#!/usr/bin/env bash
# Side by side with other editors: Mirlet, the QScintilla floor, the Qt floor and other editors from
# Debian (geany, Kate, FeatherPad, gedit, Mousepad), started the same way on one real X server
# (Xvfb with openbox, on a free display), timed black-box by bench/peer_probe from the start to the
# editor being idle with its file shown, with the peak memory of the process that shows the window.
# The editors take turns within each round; medians over the rounds are printed with the ratios
# against the targets.
#   bench/peers.sh [rounds] [rounds for the large files]
# The large files (the 50 MB cog with Ctrl+End, the 5 MB single-line cog with one typed key) are
# measured in the first "rounds for the large files" rounds only (default: every round); the slow
# editors take most of a minute on each. $MIRLET_BIN replaces the built editor.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
large_rounds=${2:-$rounds}
build_dir=${MIRLET_BENCH_BUILD_DIR:-$top/build-bench}
peers=(geany kate featherpad gedit mousepad)

source "$top/scripts/packages.sh"
install_missing xvfb xauth openbox xdotool libx11-dev
for peer in "${peers[@]}"; do
  install_missing "$peer" >/dev/null 2>&1 || true
done

MIRLET_BUILD_DIR=$build_dir MIRLET_BUILD_TYPE=Release "$top/scripts/setup.sh" >/dev/null
cmake --build "$build_dir" --target make_cog floor_startup floor_load floor_qscintilla peer_probe -j"$(nproc)" >/dev/null
bin=$build_dir/bench
mirlet=${MIRLET_BIN:-$build_dir/src/mirlet}

editors=(mirlet qscintilla qt)
for peer in "${peers[@]}"; do
  if command -v "$peer" >/dev/null; then
    editors+=("$peer")
  else
    echo "skipped $peer: it could not be installed"
  fi
done

work=$(mktemp -d)
server_pid=
manager_pid=
probe_pid=
cleanup() {
  # Each started process by its own id: the probe ends the editor it started and all that editor
  # started; the window manager and the X server go last.
  [ -z "$probe_pid" ] || kill "$probe_pid" 2>/dev/null || true
  [ -z "$probe_pid" ] || wait "$probe_pid" 2>/dev/null || true
  [ -z "$manager_pid" ] || kill "$manager_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The X server picks a free display number itself and writes it out.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server_pid=$!
for _ in $(seq 150); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.1
done
grep -q . "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
manager_pid=$!
"$bin/peer_probe" --wait-for-window-manager >/dev/null || { echo "openbox did not take the display $DISPLAY"; exit 1; }

# The same environment for every editor: no desktop session, no session bus (an address that
# leads nowhere, so that no bus is started on the editor's behalf and every editor runs as a
# single instance of its own), the X platform.
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
export NO_AT_BRIDGE=1

"$bin/make_cog" 10240 "$work/10k.cog"
"$bin/make_cog" 1048576 "$work/1m.cog"
"$bin/make_cog" 8388608 "$work/8m.cog"
"$bin/make_cog" 52428800 "$work/50m.cog"
"$bin/make_cog" 5242880 "$work/5m.tmp"
tr '\r\n' '  ' <"$work/5m.tmp" >"$work/5m-line.cog"
rm "$work/5m.tmp"
files=(none 10k 1m 8m 50m 5m-line)

# The command line of an editor for a file ("none": an empty start). Every editor is asked for an
# instance of its own where it has such an option.
command_for() {
  local editor=$1 file=$2
  local path=()
  [ "$file" = none ] || path=("$work/$file.cog")
  case $editor in
    mirlet) command=("$mirlet" "${path[@]}") ;;
    qscintilla) command=("$bin/floor_qscintilla" "${path[@]}") ;;
    qt)
      if [ "$file" = none ]; then
        command=(env MIRLET_BENCH_STAY_OPEN=1 "$bin/floor_startup")
      else
        command=(env MIRLET_BENCH_STAY_OPEN=1 "$bin/floor_load" "${path[@]}")
      fi
      ;;
    geany) command=(geany --new-instance "${path[@]}") ;;
    kate) command=(kate --new "${path[@]}") ;;
    featherpad) command=(featherpad --standalone "${path[@]}") ;;
    gedit) command=(gedit --standalone "${path[@]}") ;;
    mousepad) command=(mousepad --disable-server "${path[@]}") ;;
  esac
}

# One start on fresh folders for settings, data, caches, state and runtime, made before the clock
# starts, with the probe's key options when given (otherwise those of the file). Prints the probe's
# line.
start_once() {
  local editor=$1 file=$2 key=("${@:3}")
  if [ "${#key[@]}" -eq 0 ]; then
    case $file in
      50m) key=(--key ctrl+End) ;;
      5m-line) key=(--key x) ;;
    esac
  fi
  command_for "$editor" "$file"
  local home=$work/home
  rm -rf "$home"
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/state"
  mkdir -m 700 "$home/runtime"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/runtime \
    "$bin/peer_probe" --timeout 60 "${key[@]}" -- "${command[@]}" >"$work/probe.out" 2>/dev/null &
  probe_pid=$!
  wait "$probe_pid" || true
  probe_pid=
  head -n1 "$work/probe.out"
}

echo "display $DISPLAY, $rounds rounds ($large_rounds for the 50 MB and 5 MB single-line cogs), editors: ${editors[*]}"
results=$work/results
: >"$results"
for round in $(seq "$rounds"); do
  for file in "${files[@]}"; do
    case $file in 50m | 5m-line) [ "$round" -le "$large_rounds" ] || continue ;; esac
    for editor in "${editors[@]}"; do
      # An editor that ran into the time limit on a file is not started on it again.
      if grep -q "^$file $editor timeout" "$results"; then
        echo "round $round, $file, $editor: not started (it timed out on this file in an earlier round)"
        continue
      fi
      line=$(start_once "$editor" "$file")
      echo "round $round, $file, $editor: $line"
      echo "$file $editor $line" >>"$results"
    done
  done
done

# Moving in the 50 MB cog, Mirlet alone: each move from a fresh start, after the keys that put the
# caret where the move starts (the end of the cog; the Go to Line dialog with the middle line typed).
middle_line=$(( ($(wc -l <"$work/50m.cog") + 1) / 2 ))
middle_keys=$(echo "$middle_line" | sed 's/./& /g')
moves=(ctrl-home page-down go-to-line)
move_options() {
  case $1 in
    ctrl-home) options=(--before ctrl+End --key ctrl+Home) ;;
    page-down) options=(--key Next) ;;
    go-to-line) options=(--before ctrl+l --before ctrl+a --before "$middle_keys" --key Return) ;;
  esac
}
for round in $(seq "$large_rounds"); do
  for move in "${moves[@]}"; do
    move_options "$move"
    line=$(start_once mirlet 50m "${options[@]}")
    echo "round $round, 50m, mirlet, $move: $line"
    echo "$move mirlet $line" >>"$results"
  done
done

# median <file> <editor> <column>: the median of a figure over the successful starts (the lower
# middle for an even count), "-" when there is none. Column 3 is the time to idle, 4 the peak
# memory, 6 the time from the key to idle, 7 the key's processor time.
median() {
  awk -v f="$1" -v e="$2" -v c="$3" '$1 == f && $2 == e && $3 ~ /^[0-9.]+$/ && $c != "-" { print $c }' "$results" |
    sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "-") }'
}
successes() { awk -v f="$1" -v e="$2" '$1 == f && $2 == e && $3 ~ /^[0-9.]+$/' "$results" | wc -l; }
attempts() { awk -v f="$1" -v e="$2" '$1 == f && $2 == e' "$results" | wc -l; }
as_time() { awk -v v="$1" 'BEGIN { if (v == "-") print "-"; else if (v >= 1000) printf "%.2f s", v / 1000; else printf "%.0f ms", v }'; }
as_memory() { awk -v v="$1" 'BEGIN { if (v == "-") print "-"; else printf "%.0f MB", v / 1024 }'; }

echo
echo "Medians: time from the start to idle with the file shown, peak memory (VmHWM)"
printf '| file |'
printf ' %s |' "${editors[@]}"
printf '\n|---|'
printf -- '---|%.0s' "${editors[@]}"
printf '\n'
for file in "${files[@]}"; do
  printf '| %s |' "$file"
  for editor in "${editors[@]}"; do
    cell="$(as_time "$(median "$file" "$editor" 3)"), $(as_memory "$(median "$file" "$editor" 4)")"
    case $file in
      50m) cell="$cell; Ctrl+End $(as_time "$(median "$file" "$editor" 6)") ($(as_time "$(median "$file" "$editor" 7)") CPU)" ;;
      5m-line) cell="$cell; key $(as_time "$(median "$file" "$editor" 6)") ($(as_time "$(median "$file" "$editor" 7)") CPU)" ;;
    esac
    ok=$(successes "$file" "$editor")
    all=$(attempts "$file" "$editor")
    [ "$ok" -eq "$all" ] || cell="$cell [$ok of $all starts]"
    printf ' %s |' "$cell"
  done
  printf '\n'
done
echo "Ctrl+End and the key: from the start of xdotool (about 10 ms before the key arrives) to idle again,"
echo "with the processor time they cost. Kate and FeatherPad open a file with a line that long read-only"
echo "(their own line-length limits), so their key there is not an edit."
echo
echo "Moving in the 50 MB cog (Mirlet), from the key to idle again, with its processor time:"
echo "Ctrl+End $(as_time "$(median 50m mirlet 6)") ($(as_time "$(median 50m mirlet 7)") CPU);" \
  "Ctrl+Home from the end $(as_time "$(median ctrl-home mirlet 6)") ($(as_time "$(median ctrl-home mirlet 7)") CPU);" \
  "Page Down $(as_time "$(median page-down mirlet 6)") ($(as_time "$(median page-down mirlet 7)") CPU);" \
  "Return in Go to Line to line $middle_line $(as_time "$(median go-to-line mirlet 6)") ($(as_time "$(median go-to-line mirlet 7)") CPU)"

echo
failures=0
# verdict <name> <value> <comparison> <target>: "met" or "MISSED"; a missing figure is MISSED.
verdict() {
  local name=$1 value=$2 comparison=$3 target=$4 result
  result=$(awk -v v="$value" -v t="$target" -v c="$comparison" \
    'BEGIN { if (v == "-" || t == "-") print "MISSED"; else if (c == "<=" ? v <= t : v < t) print "met"; else print "MISSED" }')
  [ "$result" = met ] || failures=$((failures + 1))
  echo "$name: $value (target $comparison $target) $result"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }

ours_start=$(median none mirlet 3)
verdict "start-up, empty, against the Qt floor" "$(ratio "$ours_start" "$(median none qt 3)")" "<=" 1.2
for file in 10k 1m 8m 50m; do
  ours=$(median "$file" mirlet 3)
  verdict "open $file to idle, against the QScintilla floor" "$(ratio "$ours" "$(median "$file" qscintilla 3)")" "<=" 1.3
  fastest_peer=-
  fastest_name=-
  for peer in "${peers[@]}"; do
    value=$(median "$file" "$peer" 3)
    [ "$value" != - ] || continue
    if [ "$fastest_peer" = - ] || awk -v a="$value" -v b="$fastest_peer" 'BEGIN { exit !(a < b) }'; then
      fastest_peer=$value
      fastest_name=$peer
    fi
  done
  verdict "open $file to idle, against the fastest peer ($fastest_name)" "$(ratio "$ours" "$fastest_peer")" "<" 1
done
for file in 8m 50m; do
  verdict "peak memory at $file, against geany's" "$(ratio "$(median "$file" mirlet 4)" "$(median "$file" geany 4)")" "<" 1
done
verdict "a key typed in a 5 MB single-line cog, to idle (ms)" "$(median 5m-line mirlet 6)" "<" 50
verdict "Ctrl+End in a 50 MB cog, to idle (ms)" "$(median 50m mirlet 6)" "<" 50
verdict "Ctrl+Home from the end of a 50 MB cog, to idle (ms)" "$(median ctrl-home mirlet 6)" "<" 50
verdict "Page Down in a 50 MB cog, to idle (ms)" "$(median page-down mirlet 6)" "<" 50
verdict "a jump to its middle line in a 50 MB cog (Return in Go to Line), to idle (ms)" "$(median go-to-line mirlet 6)" "<" 50

echo "nproc $(nproc), load average $(cut -d' ' -f1-3 /proc/loadavg), $(qmake6 -query QT_VERSION 2>/dev/null | sed 's/^/Qt /' || echo 'Qt 6')"
if [ "$failures" -eq 0 ]; then
  echo "verdict: every target met"
else
  echo "verdict: $failures target(s) missed"
fi
