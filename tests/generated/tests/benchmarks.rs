//! The benchmark datasets through the generated structs: each `BenchmarkDataset` decodes, and
//! each payload decodes as the message it names and re-encodes to bytes protoc reads as the
//! same message.

mod support;

use std::path::Path;

use support::protoc::decode_text;
use velto::Message;
use velto_generated_tests::benchmarks::{proto2, proto3, BenchmarkDataset};

/// The benchmark schemas and datasets, found by the build script.
const BENCH_DIR: &str = env!("VELTO_BENCH_DIR");

/// The datasets, with the message their payloads hold.
const DATASETS: [(&str, &str); 3] = [
    (
        "dataset.google_message1_proto2.pb",
        "benchmarks.proto2.GoogleMessage1",
    ),
    (
        "dataset.google_message1_proto3.pb",
        "benchmarks.proto3.GoogleMessage1",
    ),
    (
        "dataset.google_message2.pb",
        "benchmarks.proto2.GoogleMessage2",
    ),
];

fn dataset(file: &str) -> BenchmarkDataset {
    let bytes = std::fs::read(Path::new(BENCH_DIR).join(file)).expect("benchmark dataset");
    BenchmarkDataset::decode(&bytes[..]).expect("the dataset decodes")
}

/// Decodes `payload` as `M` and answers its encoding, checking it decodes to the same value.
fn reencode<M: Message + Default + PartialEq + std::fmt::Debug>(payload: &[u8]) -> Vec<u8> {
    let message = M::decode(payload).expect("the payload decodes");
    let bytes = message.encode_to_vec();
    assert_eq!(M::decode(&bytes[..]).expect("ours decodes"), message);
    bytes
}

/// The schema defining `message_name`, and the payload re-encoded through its generated struct.
fn through_generated(message_name: &str, payload: &[u8]) -> (&'static str, Vec<u8>) {
    match message_name {
        "benchmarks.proto2.GoogleMessage1" => (
            "benchmark_message1_proto2.proto",
            reencode::<proto2::GoogleMessage1>(payload),
        ),
        "benchmarks.proto3.GoogleMessage1" => (
            "benchmark_message1_proto3.proto",
            reencode::<proto3::GoogleMessage1>(payload),
        ),
        "benchmarks.proto2.GoogleMessage2" => (
            "benchmark_message2.proto",
            reencode::<proto2::GoogleMessage2>(payload),
        ),
        other => panic!("no generated struct for {other}"),
    }
}

#[test]
fn every_payload_reencodes_to_what_protoc_reads_as_the_same_message() {
    for (file, message_name) in DATASETS {
        let dataset = dataset(file);
        assert_eq!(dataset.message_name, message_name, "{file}");
        assert!(!dataset.payload.is_empty(), "{file} has payloads");
        for payload in &dataset.payload {
            let (schema, ours) = through_generated(message_name, payload);
            let expected = decode_text(BENCH_DIR, schema, message_name, payload);
            assert!(!expected.is_empty(), "{file}: protoc reads the payload");
            assert_eq!(
                decode_text(BENCH_DIR, schema, message_name, &ours),
                expected,
                "{file}"
            );
        }
    }
}
