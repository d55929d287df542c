#!/usr/bin/env bash
# Generates the schemas under proto/ for each golden case twice, from a descriptor set through
# the C interface and as a protoc plugin, and compares both with the case's expected files.
#   golden_test.sh PROTOC_GEN_VELTO
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/schemas.sh"
generator="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for case in "${VELTO_CASES[@]}"; do
  folder=${case%%:*}
  options=${case#*:}
  generate_from_set "$generator" "$work/$folder/set" "$options"
  mkdir -p "$work/$folder/plugin"
  protoc -I"$here/proto" --plugin=protoc-gen-velto="$generator" \
    --velto_out="$options:$work/$folder/plugin" "${VELTO_SCHEMAS[@]}"
  for form in set plugin; do
    if ! diff -ru "$here/$folder" "$work/$folder/$form"; then
      echo "FAIL: generated from the $form differs from tests/codegen/$folder" \
        "(tests/codegen/refresh.sh writes it anew)" >&2
      status=1
    fi
  done
done
exit $status
