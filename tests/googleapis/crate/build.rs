//! Generates the `.proto` files of the folders listed in the file `VELTO_GOOGLEAPIS_LIST`
//! (one folder a line, relative to `VELTO_GOOGLEAPIS_ROOT`; `#` starts a comment) with
//! velto-build's default settings, and the messages of the interoperability check once more,
//! keeping unknown fields, into `OUT_DIR/keeping`.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};

fn var(name: &str) -> PathBuf {
    println!("cargo:rerun-if-env-changed={name}");
    env::var_os(name)
        .map(PathBuf::from)
        .unwrap_or_else(|| panic!("{name} is not set: run tests/googleapis/check.sh"))
}

fn protos_in(root: &Path, folder: &str) -> Vec<PathBuf> {
    let mut protos: Vec<PathBuf> = fs::read_dir(root.join(folder))
        .unwrap_or_else(|e| panic!("{folder}: {e}"))
        .map(|entry| entry.expect("a folder entry").path())
        .filter(|path| path.extension().is_some_and(|e| e == "proto"))
        .collect();
    protos.sort();
    protos
}

fn main() -> Result<(), velto_build::Error> {
    let root = var("VELTO_GOOGLEAPIS_ROOT");
    let list = var("VELTO_GOOGLEAPIS_LIST");
    println!("cargo:rerun-if-changed={}", list.display());
    let text = fs::read_to_string(&list).expect("the folder list");
    let folders = text
        .lines()
        .map(|line| line.split('#').next().unwrap_or("").trim())
        .filter(|line| !line.is_empty());
    let protos: Vec<PathBuf> = folders.flat_map(|f| protos_in(&root, f)).collect();
    velto_build::compile_protos(&protos, &[&root])?;

    let keeping = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets it")).join("keeping");
    let interop: Vec<PathBuf> = INTEROP_PROTOS.iter().map(|p| root.join(p)).collect();
    velto_build::Config::new()
        .unknown_fields(true)
        .out_dir(keeping)
        .compile_protos(&interop, &[&root])
}

/// The schemas of the messages that tests/googleapis/interop.py builds.
const INTEROP_PROTOS: [&str; 5] = [
    "google/api/service.proto",
    "google/api/http.proto",
    "google/rpc/status.proto",
    "google/rpc/context/attribute_context.proto",
    "google/longrunning/operations.proto",
];
