#!/usr/bin/env bash
# The Linux packages as a user gets them (made by scripts/package.sh linux):
#   - tar.gz: unpacked into a folder of its own, its tavrolin runs from another folder holding a
#     copy of example/google-services.json; exit code 0 and the default app's heartbeat file below
#     $XDG_DATA_HOME.
#   - .deb: installed with dpkg into a root folder of its own (dpkg --root; the machine's own
#     packages are not touched), whose package database says that the folders every Debian
#     system shares (/usr, /usr/bin, /usr/share/applications, ...) belong to another package, as
#     they do on a real system. The command /usr/bin/tavrolin runs, from another folder and from
#     the program's own folder with the configuration the package carries; the desktop entry
#     names the command and the icon, which is there. Removing the package removes every file
#     of its own, keeps the shared folders and prints no warning.
# Usage: scripts/linux-package-test.sh [packages folder]   (default: build/packages)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=$(realpath -e "${1:-build/packages}")
shopt -s nullglob
archives=("$packages"/tavrolin-*-linux-x86_64.tar.gz)
debs=("$packages"/tavrolin_*_amd64.deb)
shopt -u nullglob
if ((${#archives[@]} != 1 || ${#debs[@]} != 1)); then
  echo "package-test: want one Linux tar.gz and one .deb in $packages; run scripts/package.sh linux" >&2
  exit 1
fi
fail() {
  echo "package-test: $*" >&2
  exit 1
}

work="$PWD/build/package-test-linux"
rm -rf "$work"
mkdir -p "$work/unpacked" "$work/run" "$work/data"
tar -xzf "${archives[0]}" -C "$work/unpacked"
programs=("$work"/unpacked/*/tavrolin)
cp example/google-services.json "$work/run/"
status=0
(cd "$work/run" && XDG_DATA_HOME="$work/data" timeout 60 "${programs[0]}" </dev/null) \
  >"$work/run.log" 2>&1 || status=$?
((status == 0)) || fail "tar.gz: tavrolin exit code $status: $(cat "$work/run.log")"
compgen -G "$work/data/firebase-heartbeat/heartbeats-*" >/dev/null ||
  fail "tar.gz: no heartbeat file after the run: $(cat "$work/run.log")"
echo "package-test: tar.gz: tavrolin exit code 0, heartbeat written"

# --- The .deb in a root folder of its own.
root="$work/deb-root"
admin="$root/var/lib/dpkg"
shared_folders=(/usr /usr/bin /usr/lib /usr/share /usr/share/applications /usr/share/icons
  /usr/share/icons/hicolor /usr/share/icons/hicolor/256x256 /usr/share/icons/hicolor/256x256/apps)
mkdir -p "$admin/info" "$admin/updates" "$work/tools"
for folder in "${shared_folders[@]}"; do mkdir -p "$root$folder"; done
# The database: a package that owns the shared folders, and the packages the .deb depends on
# (with no files).
read -ra dependencies <<<"$(dpkg-deb -f "${debs[0]}" Depends | sed 's/([^)]*)//g; s/,/ /g')"
installed() {
  printf 'Package: %s\nStatus: install ok installed\nVersion: %s\nArchitecture: all\n' "$1" "$2"
  printf 'Maintainer: none\nDescription: stands in for the package of a real system\n\n'
}
{
  installed shared-folders 1
  for dependency in "${dependencies[@]}"; do installed "$dependency" 99:99; done
} >"$admin/status"
for dependency in "${dependencies[@]}"; do : >"$admin/info/$dependency.list"; done
printf '/.\n' >"$admin/info/shared-folders.list"
printf '%s\n' "${shared_folders[@]}" >>"$admin/info/shared-folders.list"
# The package's scripts run outside the root (it holds no shell); its ldconfig call is a stand-in
# that does nothing, so that the machine's library cache is not touched.
printf '#!/bin/sh\nexit 0\n' >"$work/tools/ldconfig"
chmod +x "$work/tools/ldconfig"
in_root() {
  PATH="$work/tools:$PATH" dpkg --root="$root" --log=/dev/null --force-script-chrootless "$@"
}
in_root -i "${debs[0]}" >"$work/deb-install.log" 2>&1 ||
  fail ".deb: dpkg -i failed: $(cat "$work/deb-install.log")"
command="$root/usr/bin/tavrolin"
[ -L "$command" ] && [ -x "$command" ] || fail ".deb: no command /usr/bin/tavrolin"
entry="$root/usr/share/applications/tavrolin.desktop"
grep -qx 'Exec=tavrolin' "$entry" && grep -qx 'Icon=tavrolin' "$entry" ||
  fail ".deb: the desktop entry does not name the command and the icon: $(cat "$entry")"
[ -s "$root/usr/share/icons/hicolor/256x256/apps/tavrolin.png" ] || fail ".deb: no icon"
for folder in "$work/run" "$root/usr/lib/tavrolin"; do
  rm -rf "$work/data"
  mkdir -p "$work/data"
  status=0
  (cd "$folder" && XDG_DATA_HOME="$work/data" timeout 60 "$command" </dev/null) \
    >"$work/deb-run.log" 2>&1 || status=$?
  ((status == 0)) || fail ".deb: tavrolin in $folder: exit code $status: $(cat "$work/deb-run.log")"
  compgen -G "$work/data/firebase-heartbeat/heartbeats-*" >/dev/null ||
    fail ".deb: tavrolin in $folder: no heartbeat file: $(cat "$work/deb-run.log")"
done
in_root -r tavrolin >"$work/deb-remove.log" 2>&1 ||
  fail ".deb: dpkg -r failed: $(cat "$work/deb-remove.log")"
! grep -qi warning "$work/deb-remove.log" || fail ".deb: removal warned: $(cat "$work/deb-remove.log")"
left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print)
[ -z "$left" ] || fail ".deb: files left after removal: $left"
for folder in "${shared_folders[@]}"; do
  [ -d "$root$folder" ] || fail ".deb: the removal took the shared folder $folder"
done
echo "package-test: .deb: installed, /usr/bin/tavrolin exit code 0 (also in its own folder)," \
  "desktop entry and icon, removed without a warning; passed"
