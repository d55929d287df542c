//! One velto operation on one dataset in a loop, for profilers and instruction counters:
//!
//!   profile_op OPERATION DATASET PASSES
//!
//! OPERATION is `decode`, `encode`, `encoded_len` or `decode_encode`, DATASET a dataset name
//! such as `google_message2`; each pass works through every payload of the dataset, as one
//! iteration of the criterion benchmark does.

use std::hint::black_box;

use velto::Message;
use velto_runtime_bench::velto_structs as vs;
use velto_runtime_bench::{load_datasets, Dataset, PayloadType};

fn run<M: Message + Default>(operation: &str, dataset: &Dataset, passes: usize) {
    let messages: Vec<M> = dataset
        .payloads
        .iter()
        .map(|payload| M::decode(&payload[..]).expect("velto decodes the payload"))
        .collect();
    let mut buf = Vec::with_capacity(messages.iter().map(M::encoded_len).max().unwrap_or(0));
    for _ in 0..passes {
        match operation {
            "decode" => {
                for payload in &dataset.payloads {
                    black_box(M::decode(black_box(&payload[..])).expect("decodes"));
                }
            }
            "encode" => {
                for message in &messages {
                    buf.clear();
                    black_box(message).encode(&mut buf).expect("a growable buffer");
                    black_box(&buf);
                }
            }
            "encoded_len" => {
                for message in &messages {
                    black_box(black_box(message).encoded_len());
                }
            }
            "decode_encode" => {
                for payload in &dataset.payloads {
                    let message = M::decode(black_box(&payload[..])).expect("decodes");
                    buf.clear();
                    message.encode(&mut buf).expect("a growable buffer");
                    black_box(&buf);
                }
            }
            other => panic!("unknown operation {other}"),
        }
    }
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let [_, operation, name, passes] = &args[..] else {
        panic!("usage: profile_op OPERATION DATASET PASSES");
    };
    let passes: usize = passes.parse().expect("a number of passes");
    let dataset = load_datasets()
        .into_iter()
        .find(|dataset| &dataset.name == name)
        .unwrap_or_else(|| panic!("no dataset {name}"));
    match dataset.payload_type {
        PayloadType::Message1Proto2 => {
            run::<vs::benchmarks::proto2::GoogleMessage1>(operation, &dataset, passes)
        }
        PayloadType::Message1Proto3 => {
            run::<vs::benchmarks::proto3::GoogleMessage1>(operation, &dataset, passes)
        }
        PayloadType::Message2 => {
            run::<vs::benchmarks::proto2::GoogleMessage2>(operation, &dataset, passes)
        }
    }
}
