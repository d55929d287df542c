#!/usr/bin/env bash
# Writes the golden test's expected files anew from the schemas under proto/; review the
# difference before committing it.
#   refresh.sh [PROTOC_GEN_VELTO]   (default: build/release/protoc-gen-velto)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/schemas.sh"
generator="${1:-$here/../../build/release/protoc-gen-velto}"
rm -rf "$here/expected"
generate_from_set "$generator" "$here/expected"
git -C "$here" status --short -- expected
