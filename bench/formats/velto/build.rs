//! Generates velto's structs for the format benchmark into `OUT_DIR`: the dataset schemas and
//! `descriptor.proto`, with an include file that nests the packages. Both of the benchmark's
//! velto crates build with this script.

use std::path::PathBuf;

const SCHEMAS: [&str; 3] = [
    "benchmarks.proto",
    "benchmark_message1_proto2.proto",
    "benchmark_message1_proto3.proto",
];

/// The schema of descriptor sets, found by protoc among the files it was installed with.
const DESCRIPTOR: &str = "google/protobuf/descriptor.proto";

fn main() {
    let schema_dir = schema_dir();
    for schema in SCHEMAS {
        println!(
            "cargo:rerun-if-changed={}",
            schema_dir.join(schema).display()
        );
    }
    let files: Vec<PathBuf> = SCHEMAS
        .iter()
        .map(|schema| schema_dir.join(schema))
        .chain([PathBuf::from(DESCRIPTOR)])
        .collect();
    velto_build::Config::new()
        .compile_well_known_types(true)
        .include_file("protos.rs")
        .compile_protos(&files, &[schema_dir])
        .unwrap_or_else(|error| panic!("velto-build: {error}"));
}

/// The folder of the dataset schemas: `VELTO_BENCH_DATA`, or `bench/data` of the repository.
fn schema_dir() -> PathBuf {
    println!("cargo:rerun-if-env-changed=VELTO_BENCH_DATA");
    match std::env::var_os("VELTO_BENCH_DATA") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("../../../data"),
    }
}
