#!/usr/bin/env bash
# Runs the program in a real terminal emulator (xterm on a virtual X display),
# types a key script into it and saves a PNG of the screen as a person sees
# it, colours included.
#
#   scripts/screenshot.sh OUT.png SCRIPT [-- PROGRAM ARGUMENTS]
#
# SCRIPT is a file (or "-" for standard input) with one step a line:
#   keys K1 K2 ...   keys by tmux's names: Enter Escape Tab BTab F1..F12
#                    M-i (Alt-I) C-s (Ctrl-S) Up Down PPage NPage ...
#   type TEXT        the text typed as it is (UTF-8)
#   wait SECONDS     a pause (default between steps: 0.6 s)
#   wait-for TEXT    waits (at most 15 s) until the screen shows TEXT
#   shot FILE.png    an extra picture at this point
#   # ...            a comment; blank lines are skipped
# The picture OUT.png is taken after the last step.
#
# Environment: TX2014_BIN (default build/tx2014), DVE2014 (default a new
# folder, so the program starts as on a new installation), TX2014_HOJE
# (default 15/04/2014), TX2014_AGORA (default 10:30:00, so the pictures are
# the same each time), SCREENSHOT_FONT_SIZE (default 14).
# Needs xvfb, xterm, tmux, x11-apps and imagemagick (scripts/setup.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if (($# < 2)); then
  sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
out="$1"
script="$2"
shift 2
[[ "${1:-}" == "--" ]] && shift
bin="${TX2014_BIN:-$here/build/tx2014}"
[[ -x "$bin" ]] || { echo "screenshot: program not found: $bin (build it first)" >&2; exit 2; }
if [[ "$script" == "-" ]]; then steps="$(cat)"; else steps="$(cat "$script")"; fi
for tool in Xvfb xterm tmux xwd convert; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool missing (run scripts/setup.sh)" >&2; exit 2; }
done

work="$(mktemp -d /tmp/tx2014-shot.XXXXXX)"
sock="txshot$$"
pids=()
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
disp=90
while [[ -e /tmp/.X11-unix/X$disp || -e /tmp/.X$disp-lock ]]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$disp ]] && break; sleep 0.1; done

data="${DVE2014:-$work/TX2014}"
mkdir -p "$data" "$work/home"
# The program runs in a tmux session (so keys can be sent to it); xterm shows
# that session, with its colours, on the virtual display.
tmux -L "$sock" -f /dev/null new-session -d -s tx -x 82 -y 29 \
  "cd '$data' && env HOME='$work/home' DVE2014='$data' TX2014_HOJE='${TX2014_HOJE:-15/04/2014}' \
   TX2014_AGORA='${TX2014_AGORA:-10:30:00}' TERM=xterm-256color '$bin' $*; sleep 3600"
tmux -L "$sock" set-option -g status off >/dev/null
DISPLAY=":$disp" xterm -T tx2014-shot -fa 'DejaVu Sans Mono' -fs "${SCREENSHOT_FONT_SIZE:-14}" \
  -geometry 82x29+0+0 -bg black -fg grey90 +sb -b 0 -bw 0 \
  -e tmux -L "$sock" attach -t tx >/dev/null 2>&1 &
pids+=($!)

pane() { tmux -L "$sock" capture-pane -p -t tx 2>/dev/null || true; }
wait_for() {
  for _ in $(seq 150); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "screenshot: \"$1\" did not appear; the screen was:" >&2
  pane >&2
  return 1
}
shot() {
  sleep 0.4
  DISPLAY=":$disp" xwd -silent -name tx2014-shot | convert xwd:- "$1"
  echo "$1"
}

sleep 1.5
while IFS= read -r line; do
  line="${line#"${line%%[![:space:]]*}"}"
  [[ -z "$line" || "$line" == \#* ]] && continue
  cmd="${line%% *}"
  arg=""
  [[ "$line" == *" "* ]] && arg="${line#* }"
  case "$cmd" in
    keys) read -r -a ks <<<"$arg"; tmux -L "$sock" send-keys -t tx "${ks[@]}"; sleep 0.6 ;;
    type) tmux -L "$sock" send-keys -t tx -l -- "$arg"; sleep 0.6 ;;
    wait) sleep "${arg:-1}" ;;
    wait-for) wait_for "$arg" ;;
    shot) shot "$arg" ;;
    *) echo "screenshot: unknown step: $line" >&2; exit 2 ;;
  esac
done <<<"$steps"
shot "$out"
