#!/usr/bin/env bash
# The googleapis schemas (with the current Protocol Buffers release's google/protobuf/*.proto):
# the npm package google-proto-files, at the version pinned here, installed without running
# any of its scripts into build/googleapis/npm unless it is there already.
#   fetch.sh              installs it and prints the folder holding google/
#   source fetch.sh; fetch_googleapis DIR
#                         installs it into DIR/npm and sets GOOGLEAPIS_ROOT to that folder
GOOGLE_PROTO_FILES_VERSION=5.0.3

fetch_googleapis() {
  local dir="$1/npm"
  GOOGLEAPIS_ROOT="$dir/node_modules/google-proto-files"
  if ! grep -qs "\"version\": \"$GOOGLE_PROTO_FILES_VERSION\"" "$GOOGLEAPIS_ROOT/package.json"; then
    command -v npm >/dev/null || { echo "npm is needed for the googleapis schemas" >&2; return 1; }
    mkdir -p "$dir"
    npm install --prefix "$dir" --no-audit --no-fund --ignore-scripts --silent \
      "google-proto-files@$GOOGLE_PROTO_FILES_VERSION" >/dev/null
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  fetch_googleapis "$(cd "$(dirname "$0")/../.." && pwd)/build/googleapis"
  echo "$GOOGLEAPIS_ROOT"
fi
