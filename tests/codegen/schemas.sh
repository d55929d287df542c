# The golden test's schemas and options, shared by golden_test.sh and refresh.sh.
VELTO_SCHEMAS=(velto/common.proto velto/shapes.proto origin.proto)
VELTO_OPTIONS="include_file=mod.rs,btree_map=.velto.shapes.Drawing.palette,bytes=.velto.common.Leaf"

# generate_from_set GENERATOR DIR: protoc's descriptor set of the schemas, with the comments
# (`--include_source_info`), generated into DIR.
generate_from_set() {
  local set status=0
  set="$(mktemp)"
  protoc -I"$here/proto" --include_imports --include_source_info --descriptor_set_out="$set" \
    "${VELTO_SCHEMAS[@]}" || status=$?
  [ $status -ne 0 ] || "$1" --descriptor-set "$set" --out "$2" --options "$VELTO_OPTIONS" ||
    status=$?
  rm -f "$set"
  return $status
}
