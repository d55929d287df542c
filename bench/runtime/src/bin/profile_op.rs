//! One operation of velto or rust-protobuf on one dataset in a loop, for profilers and
//! instruction counters:
//!
//!   profile_op LIBRARY OPERATION DATASET PASSES
//!
//! LIBRARY is `velto` or `rust-protobuf`, OPERATION `decode`, `encode`, `encoded_len` or
//! `decode_encode`, DATASET a dataset name such as `google_message2`; each pass works through
//! every payload of the dataset, as one iteration of the criterion benchmark does.

use std::hint::black_box;

use velto_runtime_bench::{load_datasets, Dataset, PayloadType};
use velto_runtime_bench::{rust_protobuf as rp, velto_structs as vs};

/// The three operations of one library on one message type.
struct Codec<M> {
    decode: fn(&[u8]) -> M,
    encode: fn(&M, &mut Vec<u8>),
    encoded_len: fn(&M) -> usize,
}

fn velto<M: velto::Message + Default>() -> Codec<M> {
    Codec {
        decode: |bytes| M::decode(bytes).expect("velto decodes the payload"),
        encode: |message, buf| message.encode(buf).expect("a growable buffer"),
        encoded_len: |message| message.encoded_len(),
    }
}

fn rust_protobuf<M: protobuf::Message>() -> Codec<M> {
    Codec {
        decode: |bytes| M::parse_from_bytes(bytes).expect("rust-protobuf decodes the payload"),
        encode: |message, buf| message.write_to_vec(buf).expect("rust-protobuf encodes"),
        encoded_len: |message| message.compute_size() as usize,
    }
}

#[inline(never)]
fn run<M>(codec: Codec<M>, operation: &str, dataset: &Dataset, passes: usize) {
    let messages: Vec<M> = dataset
        .payloads
        .iter()
        .map(|payload| (codec.decode)(payload))
        .collect();
    let largest = messages.iter().map(codec.encoded_len).max().unwrap_or(0);
    let mut buf = Vec::with_capacity(largest);
    for _ in 0..passes {
        match operation {
            "decode" => {
                for payload in &dataset.payloads {
                    black_box((codec.decode)(black_box(payload)));
                }
            }
            "encode" => {
                for message in &messages {
                    buf.clear();
                    (codec.encode)(black_box(message), &mut buf);
                    black_box(&buf);
                }
            }
            "encoded_len" => {
                for message in &messages {
                    black_box((codec.encoded_len)(black_box(message)));
                }
            }
            "decode_encode" => {
                for payload in &dataset.payloads {
                    let message = (codec.decode)(black_box(payload));
                    buf.clear();
                    (codec.encode)(&message, &mut buf);
                    black_box(&buf);
                }
            }
            other => panic!("unknown operation {other}"),
        }
    }
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let [_, library, operation, name, passes] = &args[..] else {
        panic!("usage: profile_op LIBRARY OPERATION DATASET PASSES");
    };
    let passes: usize = passes.parse().expect("a number of passes");
    let dataset = load_datasets()
        .into_iter()
        .find(|dataset| &dataset.name == name)
        .unwrap_or_else(|| panic!("no dataset {name}"));
    let (op, data) = (operation.as_str(), &dataset);
    match (library.as_str(), dataset.payload_type) {
        ("velto", PayloadType::Message1Proto2) => run(
            velto::<vs::benchmarks::proto2::GoogleMessage1>(),
            op,
            data,
            passes,
        ),
        ("velto", PayloadType::Message1Proto3) => run(
            velto::<vs::benchmarks::proto3::GoogleMessage1>(),
            op,
            data,
            passes,
        ),
        ("velto", PayloadType::Message2) => run(
            velto::<vs::benchmarks::proto2::GoogleMessage2>(),
            op,
            data,
            passes,
        ),
        ("rust-protobuf", PayloadType::Message1Proto2) => run(
            rust_protobuf::<rp::benchmark_message1_proto2::GoogleMessage1>(),
            op,
            data,
            passes,
        ),
        ("rust-protobuf", PayloadType::Message1Proto3) => run(
            rust_protobuf::<rp::benchmark_message1_proto3::GoogleMessage1>(),
            op,
            data,
            passes,
        ),
        ("rust-protobuf", PayloadType::Message2) => run(
            rust_protobuf::<rp::benchmark_message2::GoogleMessage2>(),
            op,
            data,
            passes,
        ),
        (other, _) => panic!("unknown library {other}"),
    }
}
