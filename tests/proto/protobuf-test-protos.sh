#!/usr/bin/env bash
# Fetches protobuf's own test schemas (unittest*.proto, map_unittest.proto,
# test_messages_*.proto and what they import) from Debian's source package `protobuf`, the way
# the conformance runner's build does, and caches them per package version in
#   ${VELTO_CACHE_DIR:-$HOME/.cache/velto}/protobuf-test-protos/<version>/
# as an include folder (google/protobuf/...). Prints that folder; progress goes to standard
# error. A later run finds it and fetches nothing. Needs dpkg-dev (dpkg-source).
set -euo pipefail

log() { echo "protobuf test protos: $*" >&2; }

# shellcheck source=tests/conformance/debian-source.sh
source "$(dirname "$0")/../conformance/debian-source.sh"

# The version of the installed library's source package, else the one apt would install.
source_version() {
  dpkg-query -W -f='${source:Version}' libprotobuf-dev 2>/dev/null ||
    apt-cache show --no-all-versions libprotobuf-dev | sed -n 's/^Version: //p'
}

# Copies every .proto file under the source tree's src/ into $2, keeping its path.
copy_schemas() {
  local tree=$1 destination=$2
  mkdir -p "$destination"
  (cd "$tree/src" && find . -name '*.proto' -print0 | xargs -0 cp --parents -t "$destination")
}

main() {
  local version root cached
  version=$(source_version)
  root=${VELTO_CACHE_DIR:-$HOME/.cache/velto}/protobuf-test-protos
  cached=$root/$version
  if [ -d "$cached/google/protobuf" ]; then
    echo "$cached"
    return
  fi
  mkdir -p "$root"
  work=$(mktemp -d "$root/.fetch.XXXXXX")
  apt_dir=$work/apt
  trap 'rm -rf "$work"' EXIT
  fetch_source_package "$version" "$work/tree"
  copy_schemas "$work/tree" "$work/result"
  # A rename, so that an interrupted fetch never leaves a folder that looks finished.
  mv -T "$work/result" "$cached" 2>/dev/null || [ -d "$cached/google/protobuf" ]
  log "fetched: $cached"
  echo "$cached"
}

main
