//! Generates both libraries' code for the dataset schemas into `OUT_DIR`: rust-protobuf's with
//! its own codegen crate, and velto's structs.

use std::path::{Path, PathBuf};
use std::process::Command;

const SCHEMAS: [&str; 4] = [
    "benchmarks.proto",
    "benchmark_message1_proto2.proto",
    "benchmark_message1_proto3.proto",
    "benchmark_message2.proto",
];

fn main() {
    let schema_dir = schema_dir();
    let out_dir = PathBuf::from(std::env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    for schema in SCHEMAS {
        println!(
            "cargo:rerun-if-changed={}",
            schema_dir.join(schema).display()
        );
    }
    let rust_protobuf_dir = out_dir.join("rust_protobuf");
    std::fs::create_dir_all(&rust_protobuf_dir).expect("a writable OUT_DIR");
    protobuf_codegen::Codegen::new()
        .protoc()
        .include(&schema_dir)
        .inputs(SCHEMAS.iter().map(|schema| schema_dir.join(schema)))
        .out_dir(&rust_protobuf_dir)
        .run_from_script();
    generate_velto(&schema_dir, &out_dir.join("velto"));
}

/// velto's structs through protoc and the `protoc-gen-velto` plugin: `PROTOC_GEN_VELTO`, or the
/// one that CMake builds in the repository's `build/release`.
fn generate_velto(schema_dir: &Path, out: &Path) {
    println!("cargo:rerun-if-env-changed=PROTOC_GEN_VELTO");
    let plugin = match std::env::var_os("PROTOC_GEN_VELTO") {
        Some(path) => PathBuf::from(path),
        None => {
            PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("../../build/release/protoc-gen-velto")
        }
    };
    println!("cargo:rerun-if-changed={}", plugin.display());
    std::fs::create_dir_all(out).expect("a writable OUT_DIR");
    let status = Command::new("protoc")
        .arg(format!("--plugin=protoc-gen-velto={}", plugin.display()))
        .arg(format!(
            "--velto_out=include_file=protos.rs:{}",
            out.display()
        ))
        .arg("-I")
        .arg(schema_dir)
        .args(SCHEMAS)
        .status()
        .unwrap_or_else(|error| panic!("cannot run protoc: {error}"));
    assert!(status.success(), "protoc with {} failed", plugin.display());
}

/// The folder of the dataset schemas and files: `VELTO_BENCH_DATA`, or `shared/bench` beside
/// the repository.
fn schema_dir() -> PathBuf {
    println!("cargo:rerun-if-env-changed=VELTO_BENCH_DATA");
    match std::env::var_os("VELTO_BENCH_DATA") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("../../../shared/bench"),
    }
}
