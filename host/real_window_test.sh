#!/usr/bin/env bash
# The Windows executable in a real window, as its user sees it. Runs the bundle's tavrolin.exe
# with --stay under Wine, from a folder holding a copy of the example google-services.json, on an
# Xvfb screen of its own and in a Wine prefix of its own (the DPI is a prefix-wide setting: the
# other Windows tests keep theirs), on four screens: 2560x1600 at 96 and at 144 DPI, where the
# window fits, and 1366x768 at 96 DPI and 1920x1080 at 144 DPI, where it does not. For each it
# checks that
#   - the window appears, its frame the host's 1440 by 900 logical pixels at 10, 10 scaled to
#     the DPI where that fits the screen, else the whole screen (Wine's virtual desktop has no
#     taskbar: its work area is the screen), with every border and the caption on the screen;
#   - it shows the sample application's status: text on the background of the apps' status,
#     starting at the frame's margin scaled to the DPI;
#   - the caption shows the program's icon (its teal);
#   - a close request (Alt+F4, as the user presses it) ends the program with exit code 0.
# Every wait has a time limit. The screenshots of the whole window stay in
# <artifacts>/real-window-<screen>-<dpi>dpi.png.
# Xvfb, the program and the prefix's Wine server end on every exit path.
#
# Wine 8 takes the DPI from the REG_DWORD LogPixels under HKCU\Control Panel\Desktop when a
# program starts. GetDpiForMonitor, which the host scales the frame and the engine the text by,
# returns it, so the host itself computes the scaled frame, as on Windows. Unlike Windows, Wine
# returns it to programs that are not DPI-aware too and does not scale their windows: this test
# cannot tell whether the manifest's per-monitor awareness, which Windows needs, is in effect.
# The program runs in Wine's virtual desktop, as large as the screen: Wine then draws the whole
# window itself, frame and caption with the program's small icon, as Windows does (with
# fonts-wine's Marlett for the caption buttons), and no window manager moves it. The window is
# then no X window of its own, so the test measures it on the screen: the frame is the box of
# everything that is not the desktop's colour (the whole screen, when the window fills it), the
# client area the box of the apps' status background (the status text does not reach its
# edges). Wine's borders and caption
# are not Windows' sizes, so the client area is Wine's own; the host relies only on the frame's
# size, which Windows' and Wine's CreateWindowExW both take as given.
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
# The icon's teal (host/resources/make_app_icon.py).
readonly icon_teal="srgb(0,134,128)"
# Screen (and virtual desktop) and DPI of each run.
readonly runs=("2560x1600 96" "2560x1600 144" "1366x768 96" "1920x1080 144")

export TAVROLIN_WINE_PREFIX="$work/wine-prefix"
export WINEPREFIX="$TAVROLIN_WINE_PREFIX"

session_name=real-window
# shellcheck source=../scripts/lib/wine_session.sh
source "$(dirname "$(realpath "$0")")/../scripts/lib/wine_session.sh"

program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }

# Sets `desktop` to the X window of Wine's virtual desktop; fails at once when the program has
# ended.
find_desktop() {
  program_running || fail "tavrolin.exe ended before Wine's desktop showed: $(cat "$log")"
  desktop=$(xdotool search --onlyvisible --name '^Default - Wine desktop$' 2>/dev/null | head -n 1)
  [ -n "$desktop" ]
}

# box <image> [convert options...]: the bounding box (WxH+X+Y) of what differs from the image's
# corners, after the options.
box() {
  local image=$1
  shift
  convert "$image" "$@" -format '%@' info: 2>/dev/null
}

# only <colour>: convert options that turn the colour white and everything else black.
only() { echo "-fill black +opaque $1 -fill white -opaque $1"; }

# Takes a screenshot of the screen once the window is there and painted; sets `frame` and
# `client` (WxH+X+Y on the screen) and `text_box` (WxH+X+Y in the client area). Fails at once
# when the program has ended.
find_window() {
  program_running || fail "tavrolin.exe ended before its window showed: $(cat "$log")"
  import -window root "png:$work/screen.png" 2>/dev/null || return 1
  if ((fits)); then
    frame=$(box "$work/screen.png")
  else
    frame="$screen+0+0"
  fi
  [[ $frame =~ ^[1-9][0-9]*x[1-9][0-9]*\+[0-9]+\+[0-9]+$ ]] || return 1
  convert "$work/screen.png" -crop "$frame" +repage "png:$screenshot"
  local inner
  # shellcheck disable=SC2046 # only's options are words.
  inner=$(box "$screenshot" $(only "$apps_background"))
  [[ $inner =~ ^([1-9][0-9]*x[1-9][0-9]*)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  local frame_x=${frame#*+}
  frame_x=${frame_x%+*}
  local frame_y=${frame##*+}
  client="${BASH_REMATCH[1]}+$((frame_x + BASH_REMATCH[2]))+$((frame_y + BASH_REMATCH[3]))"
  text_box=$(convert "$work/screen.png" -crop "$client" +repage -fuzz 10% -format '%@' info:)
  [[ $text_box =~ ^[1-9][0-9]*x[1-9][0-9]*\+ ]]
}

# read_box <WxH+X+Y> <names of width, height, x, y>
read_box() {
  [[ $1 =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "not a box: $1"
  printf -v "$2" %s "${BASH_REMATCH[1]}"
  printf -v "$3" %s "${BASH_REMATCH[2]}"
  printf -v "$4" %s "${BASH_REMATCH[3]}"
  printf -v "$5" %s "${BASH_REMATCH[4]}"
}

# set_setting <key> <value> <type> <data>: a registry value of the prefix.
set_setting() {
  timeout 120 "$wine_run" reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null
}

# check <what> <value> <low> <high>
check() {
  (($3 <= $2 && $2 <= $4)) || fail "$1 is $2 on $screen at $dpi DPI, not within $3..$4"
}

mkdir -p "$artifacts"
run_folder="$work/run"
rm -rf "$run_folder"
mkdir -p "$run_folder"
cp "$config" "$run_folder/google-services.json"

# use_screen <WxH>: a new Xvfb screen of that size, and Wine's virtual desktop "Default" as large.
# The first use creates the prefix (wine-run waits for that); later runs reuse it. Wine's own
# fonts (fonts-wine: Tahoma for captions, Marlett for the caption buttons) go to the prefix's
# Fonts folder, where Wine finds them: Debian's Wine 8 looks for them one folder above where the
# package puts them.
screen=""
use_screen() {
  # A Wine server a killed earlier run left for this prefix, or the last screen's, would fail
  # every Wine program on the new display: end it first.
  timeout 30 wineserver -k 2>/dev/null || true
  timeout 30 wineserver -w 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  screen=$1
  start_xvfb "$work" "$screen"
  set_setting 'HKCU\Software\Wine\Explorer' Desktop REG_SZ Default
  set_setting 'HKCU\Software\Wine\Explorer\Desktops' Default REG_SZ "$screen"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # Wine's processes started with a new prefix or display (by the settings) keep the desktop
  # they began with: end them, so that the program's start brings up the virtual desktop.
  timeout 30 wineserver -k 2>/dev/null || true
  timeout 30 wineserver -w 2>/dev/null || true
}

for run in "${runs[@]}"; do
  read -r run_screen dpi <<<"$run"
  start=$SECONDS
  [ "$run_screen" = "$screen" ] || use_screen "$run_screen"
  screen_width=${screen%x*}
  screen_height=${screen#*x}
  frame_origin=$((origin * dpi / 96))
  scaled_width=$((width * dpi / 96))
  scaled_height=$((height * dpi / 96))
  fits=0
  if ((frame_origin + scaled_width <= screen_width && frame_origin + scaled_height <= screen_height)); then
    fits=1
  fi
  name="${screen}-${dpi}dpi"
  set_setting 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi"
  log="$work/tavrolin-$name.log"
  (cd "$run_folder" && exec "$wine_run" "$bundle/tavrolin.exe" --stay) >"$log" 2>&1 &
  program_pid=$!

  # Without a window manager nothing gives the desktop the keyboard focus: the test does, before
  # the window shows, so that the window is active (and Alt+F4 reaches it).
  desktop=""
  wait_for 30 "Wine desktop window" find_desktop
  xdotool windowfocus --sync "$desktop"

  screenshot="$artifacts/real-window-$name.png"
  frame=""
  client=""
  text_box=""
  wait_for 30 "painted window with the apps' status" find_window

  read_box "$frame" frame_width frame_height frame_x frame_y
  read_box "$client" client_width client_height client_x client_y
  if ((fits)); then
    check "frame's left edge" "$frame_x" "$frame_origin" "$frame_origin"
    check "frame's top edge" "$frame_y" "$frame_origin" "$frame_origin"
    check "frame width" "$frame_width" "$scaled_width" "$scaled_width"
    check "frame height" "$frame_height" "$scaled_height" "$scaled_height"
  fi
  border=$((client_x - frame_x))
  top=$((client_y - frame_y))
  check "left border" "$border" 1 $((8 * dpi / 96))
  check "caption with top border" "$top" "$border" $((48 * dpi / 96))
  check "right border" $((frame_width - client_width - border)) "$border" "$border"
  check "bottom border" $((frame_height - client_height - top)) "$border" "$border"

  [[ $text_box =~ \+([0-9]+)\+([0-9]+)$ ]]
  margin=$((text_margin * dpi / 96))
  check "text's left edge" "${BASH_REMATCH[1]}" "$margin" $((margin + 3))
  check "text's top edge" "${BASH_REMATCH[2]}" "$margin" $((margin + text_height * dpi / 96 / 2))

  # shellcheck disable=SC2046 # only's options are words.
  icon_pixels=$(convert "$screenshot" -crop "${frame_width}x${top}+0+0" +repage \
    $(only "$icon_teal") -format '%[fx:round(mean*w*h)]' info:)
  check "icon pixels in the caption" "$icon_pixels" $((40 * dpi * dpi / 96 / 96)) $((top * top))

  xdotool key alt+F4
  wait_for 20 "exit after the close request" program_ended
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
  ((status == 0)) || fail "exit code $status after the close request on $screen at $dpi DPI: $(cat "$log")"

  echo "real-window: $screen at $dpi DPI: frame $frame, client $client, text $text_box," \
    "$icon_pixels icon pixels in the caption, exit code 0, $((SECONDS - start)) s"
  echo "real-window: screenshot $screenshot"
done
