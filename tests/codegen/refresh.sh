#!/usr/bin/env bash
# Writes the golden test's expected files anew from the schemas under proto/; review the
# difference before committing it.
#   refresh.sh [PROTOC_GEN_VELTO]   (default: build/release/protoc-gen-velto)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/schemas.sh"
generator="${1:-$here/../../build/release/protoc-gen-velto}"
for case in "${VELTO_CASES[@]}"; do
  folder=${case%%:*}
  rm -rf "${here:?}/$folder"
  generate_from_set "$generator" "$here/$folder" "${case#*:}"
  git -C "$here" status --short -- "$folder"
done
