# Sourced by the scripts that drive Windows programs under Wine on an Xvfb screen of their own
# (host/real_window_test.sh, scripts/windows-package-test.sh). Before sourcing, set
# `session_name` (the prefix of failure messages); WINEPREFIX is the caller's. Gives:
#   fail <message...>             prints "<session_name>: <message>" on standard error, exits 1
#   wait_for <s> <what> <cmd...>  runs the command until it succeeds, failing after <s> seconds
#   start_xvfb <work> <WxH>       starts Xvfb on a free display and exports DISPLAY
#   prefix_quiet                  succeeds when no program runs in WINEPREFIX: none of its Wine
#                                 processes is other than Wine's own services, which a
#                                 persistent server (wineserver -p) keeps running between programs
# and, on every exit path, ends the process in `program_pid` (when set), the prefix's Wine server
# and Xvfb.

program_pid=""
xvfb_pid=""
end_session() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  timeout 10 wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
}
trap end_session EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "$session_name: $*" >&2
  exit 1
}

wait_for() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || fail "no $what within $limit s"
    sleep 0.2
  done
}

xvfb_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$xvfb_log")"
  test -s "$xvfb_display_file"
}

start_xvfb() {
  local xvfb_folder=$1 xvfb_screen=$2
  xvfb_display_file="$xvfb_folder/xvfb-display"
  xvfb_log="$xvfb_folder/xvfb.log"
  mkdir -p "$xvfb_folder"
  rm -f "$xvfb_display_file"
  # Xvfb picks a free display and writes its number when it is ready.
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen}x24" -nolisten tcp 3>"$xvfb_display_file" \
    2>"$xvfb_log" &
  xvfb_pid=$!
  wait_for 20 "Xvfb display" xvfb_ready
  DISPLAY=":$(cat "$xvfb_display_file")"
  export DISPLAY
}

prefix_quiet() {
  local environ pid loader program
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    # Every Windows program runs in Wine's loader (wine, wine64 or their preloaders).
    loader=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    [[ ${loader##*/} == wine* ]] || continue
    grep -qzx "WINEPREFIX=$WINEPREFIX" "$environ" 2>/dev/null || continue
    program=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n 1)
    case "${program##*[\\/]}" in
      # A process that ended while it was looked at has no command line.
      '' | wineserver* | services.exe | winedevice.exe | plugplay.exe | svchost.exe | rpcss.exe | explorer.exe) ;;
      *) return 1 ;;
    esac
  done
}
