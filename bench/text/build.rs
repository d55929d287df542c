//! Generates velto's structs for the dataset schemas into `OUT_DIR`.

use std::path::PathBuf;

const SCHEMAS: [&str; 3] = [
    "benchmarks.proto",
    "benchmark_message1_proto2.proto",
    "benchmark_message1_proto3.proto",
];

fn main() -> Result<(), velto_build::Error> {
    let schema_dir = match std::env::var_os("VELTO_BENCH_DATA") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("../data"),
    };
    println!("cargo:rerun-if-env-changed=VELTO_BENCH_DATA");
    let files: Vec<PathBuf> = SCHEMAS.iter().map(|s| schema_dir.join(s)).collect();
    velto_build::Config::new()
        .include_file("protos.rs")
        .compile_protos(&files, &[schema_dir])
}
