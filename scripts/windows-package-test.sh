#!/usr/bin/env bash
# The Windows packages as a user gets them (made by scripts/package.sh windows), under Wine in a
# fresh prefix of their own (build/package-test/wine-prefix, made anew on every run) with plain
# `wine`: no folder of the build tree is on Wine's DLL search path, so a DLL missing from a
# package fails the run.
#   - installer: the setup program installs silently (/S) into the per-user default folder
#     (%LOCALAPPDATA%\Programs\Tavrolin) with its Start-menu shortcut and its uninstall entry
#     under HKCU (version shown: the package's; the installed size: the folder's, within 5 %);
#     the installed tavrolin.exe runs; started from its shortcut (as a user does: no console, no
#     redirected output, the install folder as the working folder, where the package's
#     google-services.json is) its window shows the status and stays open until Alt+F4 closes
#     it (screenshot: build/package-test/desktop-start.png), and without its application module
#     a message box says why until Enter dismisses it; started without a display it says
#     why on the standard error stream, with Wine's own messages off; the uninstaller (/S)
#     removes the folder, the shortcut and the entry. A second silent install with /D= goes to
#     the folder given.
#   - zip: the imports of its binaries pass scripts/check-windows-imports.sh; unpacked into a
#     folder of the prefix, its tavrolin.exe runs.
# A run is from a folder holding a copy of example/google-services.json: exit code 0 and the
# default app's heartbeat file in the prefix's local application-data folder. The prefix runs
# its programs in Wine's virtual desktop, so that Wine draws the whole window as Windows does
# (see host/real_window_test.sh). Every wait has a time limit; Xvfb (a private display: the
# program opens its window) and the prefix's Wine server end on every exit path.
# Usage: scripts/windows-package-test.sh [packages folder]   (default: build/packages)
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's Wine, X and unzip, ahead of any other copies.
PATH="/usr/bin:/bin:$PATH"

packages=$(realpath -e "${1:-build/packages}")
shopt -s nullglob
installers=("$packages"/tavrolin-*-windows-x64-setup.exe)
zips=("$packages"/tavrolin-*-windows-x64.zip)
shopt -u nullglob
if ((${#installers[@]} != 1 || ${#zips[@]} != 1)); then
  echo "package-test: want one installer and one zip in $packages; run scripts/package.sh windows" >&2
  exit 1
fi
installer=${installers[0]}
zip=${zips[0]}
version=${installer##*/tavrolin-}
version=${version%-windows-x64-setup.exe}
config=$(realpath -e example/google-services.json)

work="$PWD/build/package-test"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko installation prompts, no crash debugger waiting for a user, no menu builder
# writing the prefix's desktop entries (the installer's shortcut among them) into the user's
# own ~/.local/share and ~/.config.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe,winemenubuilder.exe=d"
unset WINEPATH

session_name=package-test
# The working folder is the project root.
# shellcheck source=lib/wine_session.sh
source scripts/lib/wine_session.sh

# wine_wait <seconds> <program> [args...]: runs a Windows program and waits for it and for every
# process it started in the prefix.
wine_wait() {
  local limit=$1
  shift
  timeout "$limit" wine "$@" </dev/null || return
  wait_for "$limit" "end of the processes ${1##*[\\/]} started" prefix_quiet
}

readonly screen=1920x1200
start_xvfb "$work" "$screen"

start=$SECONDS
wine_wait 180 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$work/wineboot.log")"
# Wine's virtual desktop as large as the screen, with Wine's fonts where Wine 8 finds them; the
# prefix's processes end so that the next program starts in it.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "$screen" /f \
  >/dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
timeout 30 wineserver -k 2>/dev/null || true
timeout 30 wineserver -w 2>/dev/null || true
# From here on one Wine server serves every program: a server that ended between two programs
# now and then lost the next one's connection ("recvmsg: Connection reset by peer"). A step's
# end is when the prefix runs none but Wine's own services (prefix_quiet).
wineserver -p </dev/null >/dev/null 2>&1
users=("$WINEPREFIX"/drive_c/users/*)
user_folder=""
for folder in "${users[@]}"; do
  [ "${folder##*/}" = Public ] || user_folder=$folder
done
[ -n "$user_folder" ] || fail "no user folder in $WINEPREFIX/drive_c/users"
local_appdata="$user_folder/AppData/Local"
start_menu="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrolin'
echo "package-test: fresh prefix in $((SECONDS - start)) s"

# run_program <what> <tavrolin.exe>: runs it as a user does; checks exit code 0 and the heartbeat.
run_program() {
  local what=$1 program=$2 status=0
  local run_folder="$work/run-$what" log="$work/run-$what.log"
  rm -rf "$local_appdata/firebase-heartbeat" "$run_folder"
  mkdir -p "$run_folder"
  cp "$config" "$run_folder/google-services.json"
  (cd "$run_folder" && timeout 60 wine "$program" </dev/null) >"$log" 2>&1 || status=$?
  ((status == 0)) || fail "$what: tavrolin.exe exit code $status: $(cat "$log")"
  compgen -G "$local_appdata/firebase-heartbeat/heartbeats-*" >/dev/null ||
    fail "$what: no heartbeat file in $local_appdata/firebase-heartbeat after the run: $(cat "$log")"
  echo "package-test: $what: tavrolin.exe exit code 0, heartbeat $(cd "$local_appdata" &&
    echo firebase-heartbeat/heartbeats-*)"
}

uninstall_entry() { wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r'; }
uninstall_entry_exists() { wine reg query "$uninstall_key" >/dev/null 2>&1; }
folder_gone() { [ ! -e "$1" ]; }

# --- The installer: default folder, shortcut, uninstall entry, run, silent uninstall.
start=$SECONDS
installed="$local_appdata/Programs/Tavrolin"
wine_wait 120 "$installer" /S || fail "the installer failed"
[ -f "$installed/tavrolin.exe" ] || fail "installer: no tavrolin.exe in $installed"
[ -f "$start_menu/Tavrolin.lnk" ] || fail "installer: no Start-menu shortcut in $start_menu"
[[ $(uninstall_entry DisplayVersion) == *"REG_SZ    $version" ]] ||
  fail "installer: uninstall entry's DisplayVersion is not $version: $(uninstall_entry DisplayVersion)"
[[ $(uninstall_entry QuietUninstallString) == *'Uninstall.exe" /S' ]] ||
  fail "installer: no quiet uninstall command: $(uninstall_entry QuietUninstallString)"
size=$(uninstall_entry EstimatedSize | sed -n 's/.*REG_DWORD *0x\([0-9a-fA-F]*\).*/\1/p')
[ -n "$size" ] || fail "installer: no EstimatedSize in the uninstall entry"
size=$((16#$size))
actual=$(du -sk --apparent-size "$installed" | cut -f1)
((size * 100 >= actual * 95 && size * 100 <= actual * 105)) ||
  fail "installer: EstimatedSize $size KiB, the folder holds $actual KiB"
run_program installer "$installed/tavrolin.exe"

# Started from the shortcut. The status background and the text colour are the sample
# application's (app/app_status.h); the window stays while it is looked at twice, 3 s apart (a
# console start closes it within a fraction of a second).
readonly status_background="srgb(31,42,54)"
screenshot="$work/desktop-start.png"
painted_status() {
  import -window root "png:$work/screen.png" 2>/dev/null || return 1
  # The status background covers most of the client area: over a quarter of the screen.
  local covered
  covered=$(convert "$work/screen.png" -fill black +opaque "$status_background" \
    -fill white -opaque "$status_background" -format '%[fx:mean > 0.25 ? 1 : 0]' info:)
  ((covered == 1))
}
desktop_window() {
  desktop=$(xdotool search --onlyvisible --name '^Default - Wine desktop$' 2>/dev/null | head -n 1)
  [ -n "$desktop" ]
}
rm -rf "$local_appdata/firebase-heartbeat"
shortcut=$(wine winepath -w "$start_menu/Tavrolin.lnk" 2>/dev/null | tr -d '\r')
timeout 30 wine start "$shortcut" </dev/null >"$work/shortcut.log" 2>&1 ||
  fail "shortcut: wine start failed: $(cat "$work/shortcut.log")"
wait_for 60 "window with the status after the shortcut's start" painted_status
sleep 3
painted_status || fail "shortcut: the window did not stay open"
convert "$work/screen.png" -trim +repage "png:$screenshot"
compgen -G "$local_appdata/firebase-heartbeat/heartbeats-*" >/dev/null ||
  fail "shortcut: no heartbeat file: $(cat "$local_appdata/Tavrolin/logs/tavrolin.log")"
desktop=""
wait_for 10 "Wine desktop window" desktop_window
xdotool windowfocus --sync "$desktop" key alt+F4
wait_for 30 "end of the program after Alt+F4" prefix_quiet
echo "package-test: installer: started from its shortcut, the window stayed with the status" \
  "until Alt+F4 (screenshot $screenshot)"

# Started from the shortcut with its application module gone: a message box says why and waits
# for the user; Enter dismisses it and the program ends.
mv "$installed/data/app.so" "$work/app.so"
something_shown() {
  import -window root "png:$work/screen.png" 2>/dev/null || return 1
  local shown
  shown=$(convert "$work/screen.png" -trim -format '%w' info: 2>/dev/null)
  ((shown > 100))
}
timeout 30 wine start "$shortcut" </dev/null >"$work/shortcut-failure.log" 2>&1 ||
  fail "broken shortcut start: wine start failed: $(cat "$work/shortcut-failure.log")"
wait_for 60 "message box after the failed start" something_shown
sleep 3
! prefix_quiet || fail "failed start: the program ended without waiting for its message box"
! painted_status || fail "failed start: the status shows instead of a message box"
convert "$work/screen.png" -trim +repage "png:$work/start-failure.png"
xdotool windowfocus --sync "$desktop" key Return
wait_for 30 "end of the program after the message box" prefix_quiet
mv "$work/app.so" "$installed/data/app.so"
grep -q 'ERROR: Tavrolin could not start: its engine could not show the application' \
  "$local_appdata/Tavrolin/logs/tavrolin.log" || fail "failed start: not in the log file"
echo "package-test: installer: started without its module, a message box said why until" \
  "dismissed (screenshot $work/start-failure.png)"

# Without a display, with Wine's own messages off (WINEDEBUG=-all above): the program says why.
status=0
(cd "$installed" && env -u DISPLAY timeout 60 wine "$installed/tavrolin.exe" </dev/null) \
  >"$work/no-display.log" 2>&1 || status=$?
((status == 1)) || fail "no display: exit code $status, not 1: $(cat "$work/no-display.log")"
grep -q '^Tavrolin could not start: the system refused to create its window' \
  "$work/no-display.log" || fail "no display: no explanation: $(cat "$work/no-display.log")"
echo "package-test: installer: without a display: exit code 1, $(head -c 80 "$work/no-display.log")..."
# The uninstaller copies itself to the temporary folder and runs from there, so that it can
# delete its own file: wait for the folder to go.
wine_wait 120 "$installed/Uninstall.exe" /S || fail "the uninstaller failed"
wait_for 30 "removal of $installed" folder_gone "$installed"
[ ! -e "$start_menu/Tavrolin.lnk" ] || fail "uninstaller: the Start-menu shortcut is still there"
! uninstall_entry_exists || fail "uninstaller: the uninstall entry is still there"
echo "package-test: installer: installed in %LOCALAPPDATA%\\Programs\\Tavrolin, version $version," \
  "uninstalled, $((SECONDS - start)) s"

# /D= chooses the folder (the last argument, unquoted, as NSIS reads it: without spaces here,
# since wine quotes an argument that has any).
start=$SECONDS
chosen="$WINEPREFIX/drive_c/Chosen/Tavrolin"
wine_wait 120 "$installer" /S '/D=C:\Chosen\Tavrolin' || fail "the installer failed with /D="
[ -f "$chosen/tavrolin.exe" ] || fail "installer: /D= did not install into C:\\Chosen\\Tavrolin"
wine_wait 120 "$chosen/Uninstall.exe" /S || fail "the uninstaller failed"
wait_for 30 "removal of $chosen" folder_gone "$chosen"
echo "package-test: installer: /D= installed in and removed from C:\\Chosen\\Tavrolin," \
  "$((SECONDS - start)) s"

# --- The zip, unpacked into a folder of the prefix.
start=$SECONDS
unpacked="$WINEPREFIX/drive_c/unpacked"
unzip -q "$zip" -d "$unpacked"
bundle=("$unpacked"/*)
((${#bundle[@]} == 1)) || fail "zip: want one top folder, got: ${bundle[*]}"
scripts/check-windows-imports.sh "${bundle[0]}"
run_program zip "${bundle[0]}/tavrolin.exe"
echo "package-test: zip: $((SECONDS - start)) s"
echo "package-test: passed"
