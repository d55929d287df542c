//! One cell of the text-format benchmark on velto's side, the same program shape as
//! `cpp/text_op.cc`: `velto_text_op DATASET print|parse PASSES` loads the dataset's payloads
//! into messages and their texts, runs the operation over all of them PASSES times and prints
//! the thread's CPU time per pass in nanoseconds and a checksum.

use velto::text::TextFormat;
use velto::Message;

include!(concat!(env!("OUT_DIR"), "/protos.rs"));

/// The thread's CPU time in seconds.
fn thread_seconds() -> f64 {
    let mut now = libc::timespec {
        tv_sec: 0,
        tv_nsec: 0,
    };
    // SAFETY: `now` is a valid, writable timespec for the duration of the call.
    let status = unsafe { libc::clock_gettime(libc::CLOCK_THREAD_CPUTIME_ID, &mut now) };
    assert_eq!(status, 0, "the thread's CPU clock");
    now.tv_sec as f64 + now.tv_nsec as f64 * 1e-9
}

/// Runs `op` over the dataset's messages of type `M`.
fn run<M: Message + TextFormat + Default>(payloads: &[Vec<u8>], op: &str, passes: u64) {
    let mut messages: Vec<M> = payloads
        .iter()
        .map(|payload| M::decode(&payload[..]).expect("a payload of the dataset"))
        .collect();
    let texts: Vec<String> = messages.iter().map(TextFormat::to_text).collect();
    let mut checksum = 0usize;
    let start = thread_seconds();
    for _ in 0..passes {
        for (message, text) in messages.iter_mut().zip(&texts) {
            if op == "print" {
                checksum += message.to_text().len();
            } else {
                message.clear();
                message.merge_text(text).expect("text that velto wrote");
                checksum += message.encoded_len();
            }
        }
    }
    let seconds = thread_seconds() - start;
    let per_pass = if passes > 0 { seconds * 1e9 / passes as f64 } else { 0.0 };
    println!("{per_pass:.0} {checksum}");
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let [_, dataset, op, passes] = &args[..] else {
        eprintln!("usage: velto_text_op DATASET print|parse PASSES");
        std::process::exit(2);
    };
    let bytes = std::fs::read(dataset).expect("a readable dataset");
    let dataset = benchmarks::BenchmarkDataset::decode(&bytes[..]).expect("a dataset");
    let passes: u64 = passes.parse().expect("a number of passes");
    match dataset.message_name.as_str() {
        "benchmarks.proto2.GoogleMessage1" => {
            run::<benchmarks::proto2::GoogleMessage1>(&dataset.payload, op, passes)
        }
        "benchmarks.proto3.GoogleMessage1" => {
            run::<benchmarks::proto3::GoogleMessage1>(&dataset.payload, op, passes)
        }
        other => panic!("no message type {other} in this benchmark"),
    }
}
