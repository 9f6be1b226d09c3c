#!/usr/bin/env bash
# Fetches and unpacks Debian's FlatBuffers source package, of the version the machine's
# libflatbuffers-dev was built from, for the Windows build to compile with the cross compiler.
# Usage: scripts/fetch-flatbuffers-source.sh <build dir>   (writes <build dir>/apt/)
#
# apt runs with a private configuration under <build dir>/apt: its own source list, package
# lists and caches. The source list holds a deb-src entry for every deb entry of the machine's
# own apt configuration (same addresses, suites and components), so the machine's configuration
# is read, never changed. Idempotent: returns at once when the source is already unpacked.
set -euo pipefail
build_dir="${1:?usage: scripts/fetch-flatbuffers-source.sh <build dir>}"
apt_dir="$build_dir/apt"
package="$(dpkg-query -W -f='${source:Package}' libflatbuffers-dev)"
version="$(dpkg-query -W -f='${source:Version}' libflatbuffers-dev)"
stamp="$apt_dir/source/$package.version"
if [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

echo "setup: fetching Debian's $package $version source package"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
  "$apt_dir/source"

# One-line entries: "deb [options] uri suite components" becomes "deb-src ...".
shopt -s nullglob
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] && sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$list"
done >"$apt_dir/sources.list"
# deb822 stanzas (*.sources) whose types include deb: the same stanza with Types: deb-src.
for sources in /etc/apt/sources.list.d/*.sources; do
  awk '
    function flush() {
      if (is_deb && enabled) printf "%s\n", stanza
      stanza = ""; is_deb = 0; enabled = 1
    }
    BEGIN { enabled = 1 }
    /^#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    tolower($1) == "types:" {
      for (i = 2; i <= NF; ++i) if ($i == "deb") is_deb = 1
      stanza = stanza "Types: deb-src\n"; next
    }
    tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
    { stanza = stanza $0 "\n" }
    END { flush() }
  ' "$sources"
done >"$apt_dir/sources.list.d/machine.sources"

apt_options=(
  -o "Dir::Etc::sourcelist=$(realpath "$apt_dir/sources.list")"
  -o "Dir::Etc::sourceparts=$(realpath "$apt_dir/sources.list.d")"
  -o "Dir::State::Lists=$(realpath "$apt_dir/lists")"
  -o "Dir::Cache=$(realpath "$apt_dir/cache")"
  -o "APT::Sandbox::User=$(id -un)"
)
# A source that offers no deb-src index (some third-party repositories) makes update report an
# error; the source download below decides whether what was needed is there.
apt-get -qq "${apt_options[@]}" update || echo "setup: some deb-src indexes could not be fetched"
(cd "$apt_dir/source" && apt-get -qq "${apt_options[@]}" source "$package=$version") || {
  echo "setup: Debian's $package $version source package is not available through the" \
    "machine's apt sources (deb-src entries in $apt_dir)" >&2
  exit 1
}
echo "$version" >"$stamp"
