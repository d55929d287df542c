//! Generates every Rust peer's code for the dataset schemas and the workloads' schema into
//! `OUT_DIR`: rust-protobuf's with its own codegen crate (which maps `descriptor.proto` to the
//! types its runtime carries), velto's structs and buffa's messages, `descriptor.proto` among
//! them, and quick-protobuf's through pb-rs, once borrowing and once owning strings and bytes.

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
    let quick_dir = out_dir.join("quick_protobuf");
    generate_quick_protobuf(&schema_dir, &quick_dir.join("borrowed"), false);
    generate_quick_protobuf(&schema_dir, &quick_dir.join("owned"), true);
}

/// quick-protobuf's code through pb-rs, which reads the .proto files itself: its default types
/// borrow strings and bytes from the input (`Cow<'a, str>`, `Cow<'a, [u8]>`); with `owned` they
/// are `String` and `Vec<u8>`. pb-rs parses no proto2 groups, so `benchmark_message2.proto`
/// (whose `Group1` is one) is left out, and google_message2 has no quick-protobuf cells.
fn generate_quick_protobuf(schema_dir: &Path, out: &Path, owned: bool) {
    // pb-rs appends to the `mod.rs` files it finds, so each build starts from an empty folder.
    if out.exists() {
        std::fs::remove_dir_all(out).expect("a writable OUT_DIR");
    }
    std::fs::create_dir_all(out).expect("a writable OUT_DIR");
    let well_known = well_known_include();
    let files = [
        schema_dir.join("benchmark_message1_proto2.proto"),
        schema_dir.join("benchmark_message1_proto3.proto"),
        PathBuf::from(WORKLOADS),
        well_known.join(DESCRIPTOR),
    ];
    println!(
        "cargo:rerun-if-changed={}",
        well_known.join(DESCRIPTOR).display()
    );
    let includes = [schema_dir.to_path_buf(), PathBuf::from("proto"), well_known];
    let configs = pb_rs::ConfigBuilder::new(&files, None, Some(&out.to_path_buf()), &includes)
        .unwrap_or_else(|error| panic!("pb-rs: {error}"))
        .dont_use_cow(owned)
        .build();
    pb_rs::types::FileDescriptor::run(&configs).unwrap_or_else(|error| panic!("pb-rs: {error}"));
}

/// The folder of the well-known types' .proto files: `WELL_KNOWN_INCLUDE`, or the `include`
/// folder beside the protoc found on `PATH` (where protoc's packages install them).
fn well_known_include() -> PathBuf {
    println!("cargo:rerun-if-env-changed=WELL_KNOWN_INCLUDE");
    if let Some(dir) = std::env::var_os("WELL_KNOWN_INCLUDE") {
        return PathBuf::from(dir);
    }
    let path = std::env::var_os("PATH").unwrap_or_default();
    std::env::split_paths(&path)
        .find(|dir| dir.join("protoc").is_file())
        .map(|dir| dir.join("../include"))
        .filter(|include| include.join(DESCRIPTOR).is_file())
        .expect("protoc on PATH with its well-known types beside it, or WELL_KNOWN_INCLUDE")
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
