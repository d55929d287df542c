//! Generates velto's structs for google_message1 (proto3) from the benchmark datasets'
//! schema; the FileDescriptorSet is velto-types'.

use std::path::PathBuf;

fn main() {
    let data = std::env::var_os("VELTO_BENCH_DATA")
        .map(PathBuf::from)
        .unwrap_or_else(|| PathBuf::from("../data"));
    let schema = data.join("benchmark_message1_proto3.proto");
    println!("cargo:rerun-if-changed={}", schema.display());
    println!("cargo:rerun-if-env-changed=VELTO_BENCH_DATA");
    velto_build::Config::new()
        .include_file("protos.rs")
        .compile_protos(&[schema], &[data])
        .expect("the benchmark schema compiles");
}
