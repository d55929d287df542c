//! Generates descriptor.proto, the well-known types of Debian's libprotobuf-dev and the
//! benchmark schemas into OUT_DIR, with an include file that nests every package.

use std::path::PathBuf;

/// Where libprotobuf-dev installs the well-known types.
const WELL_KNOWN_INCLUDE: &str = "/usr/include";

const WELL_KNOWN_TYPES: [&str; 11] = [
    "descriptor",
    "any",
    "api",
    "duration",
    "empty",
    "field_mask",
    "source_context",
    "struct",
    "timestamp",
    "type",
    "wrappers",
];

const BENCHMARK_SCHEMAS: [&str; 4] = [
    "benchmark_message1_proto2.proto",
    "benchmark_message1_proto3.proto",
    "benchmark_message2.proto",
    "benchmarks.proto",
];

fn main() -> Result<(), velto_build::Error> {
    let bench = bench_folder();
    let protos: Vec<PathBuf> = WELL_KNOWN_TYPES
        .iter()
        .map(|name| PathBuf::from(format!("{WELL_KNOWN_INCLUDE}/google/protobuf/{name}.proto")))
        .chain(BENCHMARK_SCHEMAS.iter().map(|name| bench.join(name)))
        .collect();
    println!("cargo:rustc-env=VELTO_BENCH_DIR={}", bench.display());
    velto_build::Config::new()
        .include_file("generated.rs")
        .compile_well_known_types(true)
        .compile_protos(&protos, &[PathBuf::from(WELL_KNOWN_INCLUDE), bench])
}

/// The benchmark schemas and datasets, in `bench/data`.
fn bench_folder() -> PathBuf {
    let manifest = PathBuf::from(std::env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets it"));
    manifest.join("../../bench/data")
}
