#!/usr/bin/env bash
# Checks that a Windows bundle runs on a Windows 10 machine with nothing else installed: every
# DLL that any of its binaries (.exe, .dll, the application module data/app.so) imports is
# either in the bundle's top folder, beside tavrolin.exe, where Windows looks first for the
# executable and for the libraries it loads, or a DLL that every Windows 10 has (the list
# below). Prints each binary with its imports; fails naming every import that is neither.
# Usage: scripts/check-windows-imports.sh <bundle folder>
set -euo pipefail
bundle="${1:?usage: scripts/check-windows-imports.sh <bundle folder>}"
[ -f "$bundle/tavrolin.exe" ] || {
  echo "imports: no tavrolin.exe in $bundle" >&2
  exit 1
}

# System DLLs of every Windows 10 installation (lower case): the ones the bundle uses.
readonly windows10_dlls=" advapi32.dll dwmapi.dll gdi32.dll kernel32.dll msvcrt.dll ntdll.dll \
ole32.dll shcore.dll shell32.dll user32.dll "

shipped=" "
while IFS= read -r -d '' file; do
  name="${file##*/}"
  shipped+="${name,,} "
done < <(find "$bundle" -maxdepth 1 -type f -iname '*.dll' -print0)

missing=0
binaries=0
while IFS= read -r -d '' binary; do
  binaries=$((binaries + 1))
  imports=$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
  echo "imports: ${binary#"$bundle"/}: $(echo $imports)"
  for dll in $imports; do
    lower="${dll,,}"
    if [[ $shipped != *" $lower "* && $windows10_dlls != *" $lower "* ]]; then
      echo "imports: ${binary#"$bundle"/} needs $dll, which is neither in the bundle nor a" \
        "Windows 10 system DLL" >&2
      missing=$((missing + 1))
    fi
  done
done < <(find "$bundle" -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.so' \) -print0 | sort -z)

((binaries > 0)) || {
  echo "imports: no binaries in $bundle" >&2
  exit 1
}
((missing == 0)) || exit 1
echo "imports: every import of the $binaries binaries is in the bundle or a Windows 10 system DLL"
