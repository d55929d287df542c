#!/usr/bin/env bash
# Builds the Protocol Buffers conformance runner from Debian's source package `protobuf`, the
# version that matches the installed libprotobuf-dev, and caches it per package version.
#
# The runner (conformance_test_runner) and the schemas a testee needs (conformance.proto,
# test_messages_proto2.proto, test_messages_proto3.proto) end up in
#   ${VELTO_CACHE_DIR:-$HOME/.cache/velto}/conformance/<version>/
# whose path is the only thing printed on standard output; progress goes to standard error.
# A later run finds that folder and builds nothing.
#
# The source package is fetched with `apt-get source` through a private source list (see
# debian-source.sh): nothing under /etc/apt or /var/lib/apt changes.
#
# Environment: VELTO_CACHE_DIR (cache root), VELTO_CONFORMANCE_JOBS (parallel compilations,
# default: the number of cores). Installs its Debian packages when missing (needs root or sudo).
set -euo pipefail

packages=(libprotobuf-dev protobuf-compiler dpkg-dev g++)
jobs=${VELTO_CONFORMANCE_JOBS:-$(nproc)}

log() { echo "conformance runner: $*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

install_missing_packages() {
  local missing=() package
  for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  log "installing ${missing[*]}"
  as_root apt-get update -qq >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}

# shellcheck source=tests/conformance/debian-source.sh
source "$(dirname "$0")/debian-source.sh"

generate_messages() {
  local tree=$1 generated=$2
  mkdir -p "$generated"
  protoc -I "$tree/conformance" --cpp_out="$generated" conformance.proto
  protoc -I "$tree/src" --cpp_out="$generated" \
    google/protobuf/test_messages_proto2.proto google/protobuf/test_messages_proto3.proto
}

# Compiles the runner's sources in parallel and links them into $3. The library package lacks
# an internal header that the runner includes (stubs/stringprintf.h), so the source tree's
# src/ comes after the system headers: everything else is Debian's own. Without optimisation,
# since the generated test messages set the build's wall time (10 s each at -O0, 19 s at -O1)
# and a whole run takes the runner under a second either way.
compile_runner() {
  local tree=$1 generated=$2 runner=$3 objects=$work/objects
  local sources=(
    "$tree/conformance/conformance_test_runner.cc"
    "$tree/conformance/conformance_test.cc"
    "$tree/conformance/conformance_test_main.cc"
    "$tree/conformance/binary_json_conformance_suite.cc"
    "$tree/conformance/text_format_conformance_suite.cc"
    "$tree/conformance/third_party/jsoncpp/jsoncpp.cpp"
    "$generated/conformance.pb.cc"
    "$generated/google/protobuf/test_messages_proto2.pb.cc"
    "$generated/google/protobuf/test_messages_proto3.pb.cc"
  )
  mkdir -p "$objects"
  log "compiling ${#sources[@]} files, $jobs at a time"
  # The compile command expands its arguments in the shell that xargs starts.
  # shellcheck disable=SC2016
  printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} sh -c \
    'g++ -std=c++17 -O0 -w -I "$1" -I "$2" -idirafter "$3" -c "$4" -o "$5/$(basename "$4").o"' \
    compile "$generated" "$tree/conformance" "$tree/src" {} "$objects"
  g++ -o "$runner" "$objects"/*.o -lprotobuf -pthread
}

build_into() {
  local destination=$1 source_version=$2 tree=$work/tree
  fetch_source_package "$source_version" "$tree"
  generate_messages "$tree" "$work/generated"
  mkdir -p "$destination"
  compile_runner "$tree" "$work/generated" "$destination/conformance_test_runner"
  cp "$tree/conformance/conformance.proto" \
    "$tree/src/google/protobuf/test_messages_proto2.proto" \
    "$tree/src/google/protobuf/test_messages_proto3.proto" "$destination/"
}

main() {
  install_missing_packages
  local source_version root cached
  source_version=$(dpkg-query -W -f='${source:Version}' libprotobuf-dev)
  root=${VELTO_CACHE_DIR:-$HOME/.cache/velto}/conformance
  cached=$root/$source_version
  if [ -x "$cached/conformance_test_runner" ]; then
    log "cached: $cached"
    echo "$cached"
    return
  fi
  mkdir -p "$root"
  work=$(mktemp -d "$root/.build.XXXXXX")
  apt_dir=$work/apt
  trap 'rm -rf "$work"' EXIT
  build_into "$work/result" "$source_version"
  # A rename, so that an interrupted build never leaves a folder that looks finished.
  # A run that finished first has already put the same build there.
  mv -T "$work/result" "$cached" 2>/dev/null || [ -x "$cached/conformance_test_runner" ]
  log "built: $cached"
  echo "$cached"
}

main
