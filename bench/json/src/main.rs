//! Writes or reads one workload's JSON through velto::json, as many times as it takes to
//! process BYTES bytes of JSON, and prints the CPU seconds that took and the JSON bytes done.
//!
//!   velto-json-bench encode|decode message1|descriptor BINARY JSON BYTES
//!
//! BINARY holds the message in the binary format (what `encode` writes as JSON), JSON the
//! reference JSON text of the same message (what `decode` reads, and whose length counts the
//! bytes of both directions, so that every peer is measured on the same bytes).

use std::hint::black_box;
use std::time::Duration;

use velto::json::{JsonMessage, JsonOptions};
use velto::Message;

#[allow(clippy::all, dead_code, missing_docs)]
mod generated {
    include!(concat!(env!("OUT_DIR"), "/protos.rs"));
}

use generated::benchmarks::proto3::GoogleMessage1;
use velto_types::FileDescriptorSet;

/// The CPU time of this thread.
fn thread_cpu_time() -> Duration {
    let text = std::fs::read_to_string("/proc/thread-self/schedstat").expect("schedstat");
    let nanos: u64 = text.split_whitespace().next().unwrap().parse().unwrap();
    Duration::from_nanos(nanos)
}

fn run<M: Message + Default + JsonMessage>(op: &str, binary: &[u8], json: &str, bytes: u64) {
    let options = JsonOptions::new();
    let message = M::decode(binary).expect("the binary workload decodes");
    let written = options.to_string(&message).expect("the workload is written");
    let read: M = options.from_str(json).expect("the reference JSON reads");
    assert_eq!(read.encode_to_vec(), message.encode_to_vec(), "the reference JSON reads back");
    assert!(!written.is_empty());
    let passes = bytes.div_ceil(json.len() as u64);
    let start = thread_cpu_time();
    for _ in 0..passes {
        match op {
            "encode" => {
                black_box(options.to_string(black_box(&message)).unwrap());
            }
            _ => {
                black_box(options.from_str::<M>(black_box(json)).unwrap());
            }
        }
    }
    let seconds = (thread_cpu_time() - start).as_secs_f64();
    println!("{seconds} {}", passes * json.len() as u64);
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let [_, op, kind, binary, json, bytes] = &args[..] else {
        eprintln!("usage: velto-json-bench encode|decode message1|descriptor BINARY JSON BYTES");
        std::process::exit(2);
    };
    let binary = std::fs::read(binary).expect("the binary workload");
    let json = std::fs::read_to_string(json).expect("the JSON workload");
    let bytes: u64 = bytes.parse().expect("BYTES is a number");
    assert!(op == "encode" || op == "decode", "encode or decode");
    match kind.as_str() {
        "message1" => run::<GoogleMessage1>(op, &binary, &json, bytes),
        "descriptor" => run::<FileDescriptorSet>(op, &binary, &json, bytes),
        _ => panic!("message1 or descriptor"),
    }
}
