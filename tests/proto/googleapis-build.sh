#!/usr/bin/env bash
# Generates googleapis (google-proto-files) through velto-build without protoc (PROTOC unset,
# and the first protoc on PATH one that fails), and compiles the generated Rust, in a scratch
# crate under build/googleapis-crate.
#   tests/proto/googleapis-build.sh [FOLDER...]
# FOLDERs are under the package's root (default: every folder of google/ and grafeas/ but
# google/protobuf/, all of googleapis in one crate: rustc then needs more than 15 GB and a long
# time). SKIP, a regular expression, leaves out the files whose paths it matches. A quick check:
#   tests/proto/googleapis-build.sh google/api google/type google/rpc google/longrunning
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
mapfile -t installed < <(tests/proto/venv.sh)
root=$(realpath "${installed[1]}/node_modules/google-proto-files")
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(google grafeas)
crate=build/googleapis-crate
mkdir -p "$crate/src"
(cd "$root" && find "${folders[@]}" -name '*.proto' -not -path 'google/protobuf/*' | sort |
  grep -v -E "${SKIP:-^$}") >"$crate/protos.txt"
echo "== $(wc -l <"$crate/protos.txt") files"
cat >"$crate/Cargo.toml" <<TOML
[package]
name = "googleapis-check"
version = "0.0.0"
edition = "2021"
publish = false

[workspace]

[dependencies]
velto = { path = "$repo/velto" }

[build-dependencies]
velto-build = { path = "$repo/velto-build" }
TOML
cat >"$crate/build.rs" <<RUST
fn main() -> Result<(), velto_build::Error> {
    let list = std::fs::read_to_string("protos.txt").expect("protos.txt");
    let protos: Vec<&str> = list.lines().collect();
    velto_build::Config::new()
        .include_file("googleapis.rs")
        .compile_protos(&protos, &["$root"])
}
RUST
cat >"$crate/src/lib.rs" <<'RUST'
#![allow(clippy::all, non_camel_case_types, deprecated)]
include!(concat!(env!("OUT_DIR"), "/googleapis.rs"));
RUST
mkdir -p "$crate/no-protoc"
printf '#!/bin/sh\necho "protoc must not run" >&2\nexit 1\n' >"$crate/no-protoc/protoc"
chmod +x "$crate/no-protoc/protoc"
cd "$crate"
env -u PROTOC PATH="$(pwd)/no-protoc:$PATH" cargo build --quiet
echo "== generated and compiled"
