//! One operation of velto or rust-protobuf on one dataset in a loop, for instruction counters
//! and CPU time:
//!
//!   profile_op LIBRARY OPERATION DATASET_FILE PASSES
//!
//! LIBRARY is `velto`, `velto_reuse` (decoding into messages kept from pass to pass, cleared
//! first, as a C++ user reuses a message), `rust-protobuf`, `buffa` (its owned messages) or
//! `buffa_view` (its views, which borrow strings and bytes from the input; `decode` only);
//! OPERATION is `decode`, `encode`, `encoded_len` or `decode_encode`. Each pass works through every payload of the dataset. The
//! operation is chosen once, before the timed loop.
//!
//! Before the loop each payload's re-encoding is checked, and the verdict goes to standard error
//! as `check: identical`, `check: reordered` (as long, and decoding to the same message: the
//! order of map entries is free) or `check: differs: N of M bytes` (the library drops part of
//! the payload). Standard output gets the thread's CPU nanoseconds per pass of the loop.

use std::hint::black_box;
use std::path::Path;

use velto_runtime_bench::{load_dataset, with_payload_types, Dataset};

/// What one library does with one message type.
trait Codec {
    type Message;
    fn decode(bytes: &[u8]) -> Self::Message;
    fn decode_into(message: &mut Self::Message, bytes: &[u8]);
    fn encode(message: &Self::Message, buf: &mut Vec<u8>);
    fn encoded_len(message: &Self::Message) -> usize;
    fn same(a: &Self::Message, b: &Self::Message) -> bool;
}

struct Velto<M>(std::marker::PhantomData<M>);

impl<M: velto::Message + Default + PartialEq> Codec for Velto<M> {
    type Message = M;

    fn decode(bytes: &[u8]) -> M {
        M::decode(bytes).expect("velto decodes the payload")
    }

    fn decode_into(message: &mut M, bytes: &[u8]) {
        message.clear();
        message.merge(bytes).expect("velto decodes the payload");
    }

    fn encode(message: &M, buf: &mut Vec<u8>) {
        message.encode(buf).expect("a growable buffer");
    }

    fn encoded_len(message: &M) -> usize {
        message.encoded_len()
    }

    fn same(a: &M, b: &M) -> bool {
        a == b
    }
}

struct RustProtobuf<M>(std::marker::PhantomData<M>);

impl<M: protobuf::Message> Codec for RustProtobuf<M> {
    type Message = M;

    fn decode(bytes: &[u8]) -> M {
        M::parse_from_bytes(bytes).expect("rust-protobuf decodes the payload")
    }

    fn decode_into(message: &mut M, bytes: &[u8]) {
        message.clear();
        message
            .merge_from_bytes(bytes)
            .expect("rust-protobuf decodes the payload");
    }

    fn encode(message: &M, buf: &mut Vec<u8>) {
        message.write_to_vec(buf).expect("rust-protobuf encodes");
    }

    fn encoded_len(message: &M) -> usize {
        message.compute_size() as usize
    }

    fn same(a: &M, b: &M) -> bool {
        a == b
    }
}

struct Buffa<M>(std::marker::PhantomData<M>);

impl<M: buffa::Message + PartialEq> Codec for Buffa<M> {
    type Message = M;

    fn decode(bytes: &[u8]) -> M {
        M::decode_from_slice(bytes).expect("buffa decodes the payload")
    }

    fn decode_into(message: &mut M, bytes: &[u8]) {
        message.clear();
        message
            .merge_from_slice(bytes)
            .expect("buffa decodes the payload");
    }

    fn encode(message: &M, buf: &mut Vec<u8>) {
        message.encode(buf);
    }

    fn encoded_len(message: &M) -> usize {
        message.encoded_len() as usize
    }

    fn same(a: &M, b: &M) -> bool {
        a == b
    }
}

/// Decodes each payload as a buffa view, which borrows the payload's strings and bytes.
#[inline(never)]
fn decode_views<M: buffa::HasMessageView>(dataset: &Dataset, passes: usize) {
    let start = cpu_nanoseconds();
    for _ in 0..passes {
        for payload in &dataset.payloads {
            let view = M::decode_view(black_box(payload)).expect("buffa decodes the payload");
            black_box(&view);
        }
    }
    let elapsed = cpu_nanoseconds() - start;
    println!("{}", elapsed / passes.max(1) as u128);
}

#[derive(Clone, Copy)]
enum Operation {
    Decode,
    DecodeReuse,
    Encode,
    EncodedLen,
    DecodeEncode,
    DecodeEncodeReuse,
}

impl Operation {
    fn named(name: &str, reuse: bool) -> Operation {
        match (name, reuse) {
            ("decode", false) => Operation::Decode,
            ("decode", true) => Operation::DecodeReuse,
            ("encode", _) => Operation::Encode,
            ("encoded_len", _) => Operation::EncodedLen,
            ("decode_encode", false) => Operation::DecodeEncode,
            ("decode_encode", true) => Operation::DecodeEncodeReuse,
            (other, _) => panic!("unknown operation {other}"),
        }
    }
}

/// The verdict on the library's re-encoding of every payload.
fn check<C: Codec>(dataset: &Dataset, messages: &[C::Message]) -> String {
    let (mut kept, mut total, mut reordered) = (0, 0, false);
    for (payload, message) in dataset.payloads.iter().zip(messages) {
        let mut encoded = Vec::new();
        C::encode(message, &mut encoded);
        assert_eq!(
            encoded.len(),
            C::encoded_len(message),
            "encoded_len is exact"
        );
        total += payload.len();
        kept += encoded.len();
        if encoded != *payload {
            if encoded.len() != payload.len() || !C::same(&C::decode(&encoded), message) {
                return format!("differs: {kept} of {total} bytes");
            }
            reordered = true;
        }
    }
    if reordered { "reordered" } else { "identical" }.to_owned()
}

fn cpu_nanoseconds() -> u128 {
    let mut now = libc::timespec {
        tv_sec: 0,
        tv_nsec: 0,
    };
    // SAFETY: `now` is a valid, writable timespec for the duration of the call.
    let status = unsafe { libc::clock_gettime(libc::CLOCK_THREAD_CPUTIME_ID, &mut now) };
    assert_eq!(status, 0, "the thread's CPU clock");
    now.tv_sec as u128 * 1_000_000_000 + now.tv_nsec as u128
}

fn decode_all<C: Codec>(dataset: &Dataset) -> Vec<C::Message> {
    dataset
        .payloads
        .iter()
        .map(|payload| C::decode(payload))
        .collect()
}

#[inline(never)]
fn run<C: Codec>(operation: Operation, dataset: &Dataset, passes: usize) {
    let mut messages = decode_all::<C>(dataset);
    eprintln!("check: {}", check::<C>(dataset, &messages));
    let largest = messages.iter().map(C::encoded_len).max().unwrap_or(0);
    // Written once before the loop, as the C++ peer's buffer is, so that no pass pays for the
    // first touch of its pages.
    let mut buf = vec![0u8; largest];
    buf.clear();
    let payloads = &dataset.payloads;
    let start = cpu_nanoseconds();
    match operation {
        Operation::Decode => {
            for _ in 0..passes {
                for payload in payloads {
                    black_box(C::decode(black_box(payload)));
                }
            }
        }
        Operation::DecodeReuse => {
            for _ in 0..passes {
                for (message, payload) in messages.iter_mut().zip(payloads) {
                    C::decode_into(message, black_box(payload));
                    black_box(&*message);
                }
            }
        }
        Operation::Encode => {
            for _ in 0..passes {
                for message in &messages {
                    buf.clear();
                    C::encode(black_box(message), &mut buf);
                    black_box(&buf);
                }
            }
        }
        Operation::EncodedLen => {
            for _ in 0..passes {
                for message in &messages {
                    black_box(C::encoded_len(black_box(message)));
                }
            }
        }
        Operation::DecodeEncode => {
            for _ in 0..passes {
                for payload in payloads {
                    let message = C::decode(black_box(payload));
                    buf.clear();
                    C::encode(&message, &mut buf);
                    black_box(&buf);
                }
            }
        }
        Operation::DecodeEncodeReuse => {
            for _ in 0..passes {
                for (message, payload) in messages.iter_mut().zip(payloads) {
                    C::decode_into(message, black_box(payload));
                    buf.clear();
                    C::encode(message, &mut buf);
                    black_box(&buf);
                }
            }
        }
    }
    let elapsed = cpu_nanoseconds() - start;
    println!("{}", elapsed / passes.max(1) as u128);
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let [_, library, operation, file, passes] = &args[..] else {
        panic!("usage: profile_op LIBRARY OPERATION DATASET_FILE PASSES");
    };
    let passes: usize = passes.parse().expect("a number of passes");
    let dataset = load_dataset(Path::new(file));
    let operation = Operation::named(operation, library.ends_with("_reuse"));
    with_payload_types!(dataset.payload_type, |V, R, B| match library.as_str() {
        "velto" | "velto_reuse" => run::<Velto<V>>(operation, &dataset, passes),
        "rust-protobuf" => run::<RustProtobuf<R>>(operation, &dataset, passes),
        "buffa" | "buffa_reuse" => run::<Buffa<B>>(operation, &dataset, passes),
        "buffa_view" => {
            assert!(
                matches!(operation, Operation::Decode),
                "buffa views only decode"
            );
            eprintln!(
                "check: {}",
                check::<Buffa<B>>(&dataset, &decode_all::<Buffa<B>>(&dataset))
            );
            decode_views::<B>(&dataset, passes)
        }
        other => panic!("unknown library {other}"),
    })
}
