#!/usr/bin/env bash
# Checks that the executable imports from the engine library exactly the functions of the
# engine's C interface that the program relies on (the list below), and nothing beyond them: the
# program must load with any engine that offers that interface, and looks the engine's further
# functions up at run time instead (client_wrapper/objects/engine_extensions.h).
# Linux: the executable's undefined dynamic symbols named FlutterDesktop*; Windows (.exe): the
# names its import table takes from flutter_windows.dll. Prints what differs and fails then.
# Usage: scripts/check-engine-imports.sh <executable>
set -euo pipefail
executable="${1:?usage: scripts/check-engine-imports.sh <executable>}"

readonly interface_functions="
FlutterDesktopEngineCreate
FlutterDesktopEngineDestroy
FlutterDesktopEngineGetMessenger
FlutterDesktopEngineGetPluginRegistrar
FlutterDesktopEngineReloadSystemFonts
FlutterDesktopEngineSetNextFrameCallback
FlutterDesktopGetDpiForMonitor
FlutterDesktopMessengerAddRef
FlutterDesktopMessengerIsAvailable
FlutterDesktopMessengerLock
FlutterDesktopMessengerRelease
FlutterDesktopMessengerSend
FlutterDesktopMessengerSendResponse
FlutterDesktopMessengerSendWithReply
FlutterDesktopMessengerSetCallback
FlutterDesktopMessengerUnlock
FlutterDesktopPluginRegistrarGetMessenger
FlutterDesktopPluginRegistrarGetView
FlutterDesktopPluginRegistrarSetDestructionHandler
FlutterDesktopRegistrarGetTextureRegistrar
FlutterDesktopResyncOutputStreams
FlutterDesktopTextureRegistrarMarkExternalTextureFrameAvailable
FlutterDesktopTextureRegistrarRegisterExternalTexture
FlutterDesktopTextureRegistrarUnregisterExternalTexture
FlutterDesktopViewControllerCreate
FlutterDesktopViewControllerDestroy
FlutterDesktopViewControllerForceRedraw
FlutterDesktopViewControllerGetView
FlutterDesktopViewControllerHandleTopLevelWindowProc
FlutterDesktopViewGetHWND
"

if [[ ${executable,,} == *.exe ]]; then
  # The entries under "DLL Name: flutter_windows.dll" up to the blank line that ends them:
  # "<address> <hint> <name>" after a heading line.
  imports=$(x86_64-w64-mingw32-objdump -p "$executable" | awk '
    tolower($0) ~ /dll name: flutter_windows\.dll$/ { within = 1; next }
    within && NF == 0 { within = 0 }
    within && $1 != "vma:" { print $3 }')
else
  imports=$(nm -D --undefined-only "$executable" | awk '$2 ~ /^FlutterDesktop/ { print $2 }')
fi

expected=$(echo "$interface_functions" | sed '/^$/d' | sort)
found=$(echo "$imports" | sed '/^$/d' | sort)
if [ "$expected" != "$found" ]; then
  echo "engine imports: $executable differs from the engine interface's functions" \
    "(+ imported beyond them, - not imported):" >&2
  diff <(echo "$expected") <(echo "$found") | sed -n 's/^> /+ /p; s/^< /- /p' >&2
  exit 1
fi
echo "engine imports: $executable imports the engine interface's $(echo "$found" | wc -l)" \
  "functions and nothing else from the engine library"
