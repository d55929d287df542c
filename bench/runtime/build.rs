//! Generates both libraries' code for the dataset schemas and the workloads' schema into
//! `OUT_DIR`: rust-protobuf's with its own codegen crate (which maps `descriptor.proto` to the
//! types its runtime carries), and velto's structs, `descriptor.proto` among them.

use std::path::{Path, PathBuf};

const SCHEMAS: [&str; 4] = [
    "benchmarks.proto",
    "benchmark_message1_proto2.proto",
    "benchmark_message1_proto3.proto",
    "benchmark_message2.proto",
];

/// The workloads' schema, in this crate.
const WORKLOADS: &str = "proto/workloads.proto";

/// The schema of descriptor sets, found by protoc among the files it was installed with.
const DESCRIPTOR: &str = "google/protobuf/descriptor.proto";

fn main() {
    let schema_dir = schema_dir();
    println!("cargo:rerun-if-changed={WORKLOADS}");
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
        .include("proto")
        .inputs(SCHEMAS.iter().map(|schema| schema_dir.join(schema)))
        .input(WORKLOADS)
        .out_dir(&rust_protobuf_dir)
        .run_from_script();
    generate_velto(&schema_dir, &out_dir.join("velto"));
    generate_buffa(&schema_dir, &out_dir.join("buffa"));
}

/// buffa's code, owned messages and borrowed views, through buffa-build.
fn generate_buffa(schema_dir: &Path, out: &Path) {
    std::fs::create_dir_all(out).expect("a writable OUT_DIR");
    buffa_build::Config::new()
        .files(&schema_files(schema_dir))
        .includes(&[schema_dir, Path::new("proto")])
        .out_dir(out)
        .include_file("mod.rs")
        .compile()
        .unwrap_or_else(|error| panic!("buffa-build: {error}"));
}

/// velto's structs through `velto-build`: protoc's descriptor set of the schemas and
/// `descriptor.proto` through the velto generator, with an include file that nests the packages.
fn generate_velto(schema_dir: &Path, out: &Path) {
    velto_build::Config::new()
        .compile_well_known_types(true)
        .include_file("protos.rs")
        .out_dir(out)
        .compile_protos(&schema_files(schema_dir), &[schema_dir, Path::new("proto")])
        .unwrap_or_else(|error| panic!("velto-build: {error}"));
}

/// The schemas that velto's and buffa's code is generated from: the datasets', the workloads'
/// and `descriptor.proto`.
fn schema_files(schema_dir: &Path) -> Vec<PathBuf> {
    let datasets = SCHEMAS.iter().map(|schema| schema_dir.join(schema));
    let others = [PathBuf::from(WORKLOADS), PathBuf::from(DESCRIPTOR)];
    datasets.chain(others).collect()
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
