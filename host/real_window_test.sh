#!/usr/bin/env bash
# The Windows executable in a real window, as its user sees it. Runs the bundle's tavrolin.exe
# with --stay under Wine, once at 96 and once at 144 DPI, from a folder holding a copy of the
# example google-services.json, on an Xvfb screen of its own and in a Wine prefix of its own (the
# DPI is a prefix-wide setting: the other Windows tests keep theirs). For each DPI it checks that
#   - the top-level window titled "Tavrolin" appears;
#   - its frame is the host's 1440 by 900 logical pixels at 10, 10 scaled to the DPI;
#   - it shows the sample application's status: text on the background of the apps' status,
#     starting at the frame's margin scaled to the DPI;
#   - a close request (Alt+F4, as the user presses it) ends the program with exit code 0.
# Every wait has a time limit. The screenshots stay in <artifacts>/real-window-<dpi>dpi.png.
# Xvfb, the program and the prefix's Wine server end on every exit path.
#
# Wine 8 takes the DPI from the REG_DWORD LogPixels under HKCU\Control Panel\Desktop when a
# program starts. GetDpiForMonitor, which the host scales the frame and the engine the text by,
# returns it, so the host itself computes the scaled frame, as on Windows. Unlike Windows, Wine
# returns it to programs that are not DPI-aware too and does not scale their windows: this test
# cannot tell whether the manifest's per-monitor awareness, which Windows needs, is in effect.
# Without a window manager Wine maps only the client area as the X window and leaves the frame
# (borders, caption) undrawn: the frame is the X window grown by the borders, which the window's
# place on the screen shows (left border = x - frame x; caption and top border = y - frame y;
# right and bottom borders as wide as the left one). Wine's borders and caption (4 and 23 pixels
# at 96 DPI, 5 and 33 at 144) are not Windows' sizes, so the client area is Wine's own; the host
# relies only on the frame's size, which Windows' and Wine's CreateWindowExW both take as given.
#
# Usage: real_window_test.sh <wine-run> <bundle folder> <google-services.json> <work folder>
#        <artifacts folder>
set -euo pipefail
# Debian's ImageMagick and X tools (setup.sh), ahead of any other copies.
PATH="/usr/bin:/bin:$PATH"

if [ $# -ne 5 ]; then
  echo "usage: $0 <wine-run> <bundle folder> <google-services.json> <work folder>" \
    "<artifacts folder>" >&2
  exit 2
fi
# Absolute: the program runs from a folder of its own.
wine_run=$(realpath -e "$1")
bundle=$(realpath -e "$2")
config=$(realpath -e "$3")
work=$(realpath -m "$4")
artifacts=$(realpath -m "$5")

# What the host and the sample application draw, in logical pixels (host/main.cc,
# engine/frame_painter.h, app/app_status.h).
readonly origin=10 width=1440 height=900
readonly text_margin=16 text_height=20
readonly apps_background="srgb(31,42,54)"

export TAVROLIN_WINE_PREFIX="$work/wine-prefix"
export WINEPREFIX="$TAVROLIN_WINE_PREFIX"

xvfb_pid=""
program_pid=""
end_everything() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  timeout 10 wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
}
trap end_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "real-window: $*" >&2
  exit 1
}

# wait_for <seconds> <what> <command...>: runs the command until it succeeds; fails naming what
# it waited for once the time is up.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || fail "no $what within $limit s"
    sleep 0.2
  done
}

program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }

# Sets `window` to the shown top-level window titled "Tavrolin"; fails at once when the program
# has ended.
find_window() {
  program_running || fail "tavrolin.exe ended before its window showed: $(cat "$log")"
  window=$(xdotool search --onlyvisible --name '^Tavrolin$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}

# Takes the screenshot once the window is painted (both corners in one background colour, and
# something else on it); sets `background` to that colour and `text_box` to the bounding box
# (WxH+X+Y) of the rest.
find_text() {
  import -window "$window" "png:$screenshot" 2>/dev/null || return 1
  local corners
  corners=$(identify -format '%[pixel:p{0,0}] %[pixel:p{w-1,h-1}]' "$screenshot")
  background=${corners% *}
  [ "$background" = "${corners#* }" ] || return 1
  text_box=$(identify -fuzz 10% -format '%@' "$screenshot")
  [[ $text_box =~ ^[1-9][0-9]*x[1-9][0-9]*\+ ]]
}

# check <what> <value> <low> <high>
check() {
  (($3 <= $2 && $2 <= $4)) || fail "$1 is $2 at $dpi DPI, not within $3..$4"
}

xvfb_display_file="$work/xvfb-display"
mkdir -p "$work" "$artifacts"
rm -f "$xvfb_display_file"
# A screen large enough for the window at 144 DPI; Xvfb picks a free display and writes its
# number when it is ready.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$xvfb_display_file" 2>"$work/xvfb.log" &
xvfb_pid=$!
xvfb_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
  test -s "$xvfb_display_file"
}
wait_for 20 "Xvfb display" xvfb_ready
DISPLAY=":$(cat "$xvfb_display_file")"
export DISPLAY

run_folder="$work/run"
rm -rf "$run_folder"
mkdir -p "$run_folder"
cp "$config" "$run_folder/google-services.json"

for dpi in 96 144; do
  start=$SECONDS
  # The first use creates the prefix (wine-run waits for that); later runs reuse it.
  timeout 120 "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null
  log="$work/tavrolin-${dpi}dpi.log"
  (cd "$run_folder" && exec "$wine_run" "$bundle/tavrolin.exe" --stay) >"$log" 2>&1 &
  program_pid=$!

  window=""
  wait_for 30 "shown window titled Tavrolin" find_window

  # The X window is the client area (see the head of this file).
  read -r client_x client_y client_width client_height < <(
    xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
      /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
  frame_origin=$((origin * dpi / 96))
  border=$((client_x - frame_origin))
  top=$((client_y - frame_origin))
  check "left border" "$border" 1 $((8 * dpi / 96))
  check "caption with top border" "$top" "$border" $((48 * dpi / 96))
  frame_width=$((client_width + 2 * border))
  frame_height=$((client_height + top + border))
  check "frame width" "$frame_width" $((width * dpi / 96)) $((width * dpi / 96))
  check "frame height" "$frame_height" $((height * dpi / 96)) $((height * dpi / 96))

  screenshot="$artifacts/real-window-${dpi}dpi.png"
  text_box=""
  background=""
  wait_for 15 "text in the window" find_text
  [ "$background" = "$apps_background" ] ||
    fail "background is $background at $dpi DPI, not the apps' status $apps_background: $(cat "$log")"
  [[ $text_box =~ \+([0-9]+)\+([0-9]+)$ ]]
  margin=$((text_margin * dpi / 96))
  check "text's left edge" "${BASH_REMATCH[1]}" "$margin" $((margin + 3))
  check "text's top edge" "${BASH_REMATCH[2]}" "$margin" $((margin + text_height * dpi / 96 / 2))

  xdotool key --window "$window" alt+F4 2>/dev/null
  wait_for 20 "exit after the close request" program_ended
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
  ((status == 0)) || fail "exit code $status after the close request at $dpi DPI: $(cat "$log")"

  echo "real-window: $dpi DPI: frame ${frame_width}x${frame_height} at $frame_origin,$frame_origin," \
    "client ${client_width}x${client_height}, text $text_box, exit code 0," \
    "$((SECONDS - start)) s"
  echo "real-window: screenshot $screenshot"
done
