#!/usr/bin/env bash
# Starts the game's window on a virtual display, clicks into it, closes it, and checks what it saw:
# the click arrived as a touch at the right place, closing raised pause then quit (the notices the game
# saves on), the run ended cleanly and drew its last screen.
# Every wait here is bounded; the whole check is bounded again by its ctest time-out.
set -euo pipefail
island=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# Display and GL drivers that SDL loads keep allocations of their own until exit; they are not ours.
export ASAN_OPTIONS=detect_leaks=0
export SDL_AUDIODRIVER=dummy

xvfb-run -a -s "-screen 0 800x1200x24" bash -c '
  set -u
  island=$1 work=$2
  "$island" --data-dir "$work/data" --size 540x960 --report "$work/report.json" \
    --screenshot "$work/shot.png" --close-after 60 >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  wid=""
  for _ in $(seq 1 200); do
    wid=$(xdotool search --name "^Island$" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.05
  done
  if [ -z "$wid" ]; then echo "the window did not open"; kill "$pid"; cat "$work/stderr"; exit 1; fi
  # Click until the game has seen a touch: a click before the window is mapped goes nowhere, and making
  # the renderer may replace the first window, so it is looked up again each time. The report is
  # rewritten whenever a touch begins.
  seen=""
  for _ in $(seq 1 20); do
    wid=$(xdotool search --name "^Island$" 2>/dev/null | tail -n 1 || true)
    [ -n "$wid" ] && xdotool mousemove --window "$wid" 100 200 click 1 2>/dev/null || true
    for _ in $(seq 1 20); do
      if [ -f "$work/report.json" ] && tr -d " \n" <"$work/report.json" | grep -q "\"touchesBegan\":\[{"; then
        seen=1
        break
      fi
      sleep 0.05
    done
    [ -n "$seen" ] && break
  done
  # SDL turns SIGTERM into its quit event: the same path as the close button.
  kill -TERM "$pid"
  wait "$pid"
' bash "$island" "$work"

fail() { echo "window check: $*"; cat "$work/report.json" 2>/dev/null; cat "$work/stderr" 2>/dev/null; exit 1; }
[ -s "$work/report.json" ] || fail "no report"
report=$(tr -d ' \n' <"$work/report.json")
# Window (100, 200) from the top-left of a 960-high window is engine pixel (100.5, 759.5).
[[ $report == *'"touchesBegan":[{"finger":0,"x":100.5,"y":759.5'* ]] || fail "the click did not arrive as a touch"
[[ $report == *'"pauseNotices":[true]'* ]] || fail "closing did not raise the pause notice once"
[[ $report == *'"quitNotices":1'* ]] || fail "closing did not raise the quit notice"
[ -s "$work/shot.png" ] || fail "no picture of the last screen"
echo "window check passed"
