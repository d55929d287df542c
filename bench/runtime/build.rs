//! Generates both libraries' code for the dataset schemas into `OUT_DIR`: rust-protobuf's with
//! its own codegen crate, and velto's structs.

use std::path::{Path, PathBuf};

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

/// velto's structs through `velto-build`: protoc's descriptor set of the schemas through the
/// velto generator, with an include file that nests the packages.
fn generate_velto(schema_dir: &Path, out: &Path) {
    let schemas: Vec<PathBuf> = SCHEMAS
        .iter()
        .map(|schema| schema_dir.join(schema))
        .collect();
    velto_build::Config::new()
        .include_file("protos.rs")
        .out_dir(out)
        .compile_protos(&schemas, &[schema_dir])
        .unwrap_or_else(|error| panic!("velto-build: {error}"));
}

/// The folder of the dataset schemas and files: `VELTO_BENCH_DATA`, or `bench/data` of
/// the repository.
fn schema_dir() -> PathBuf {
    println!("cargo:rerun-if-env-changed=VELTO_BENCH_DATA");
    match std::env::var_os("VELTO_BENCH_DATA") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("../data"),
    }
}
