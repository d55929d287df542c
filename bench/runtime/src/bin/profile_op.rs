//! One operation of a Rust peer on one dataset in a loop, for instruction counters and CPU
//! time:
//!
//!   profile_op LIBRARY OPERATION DATASET_FILE PASSES
//!   profile_op LIBRARY expresses DATASET_FILE
//!
//! LIBRARY is `velto`, `velto_reuse` (decoding into messages kept from pass to pass, cleared
//! first, as a C++ user reuses a message), `rust-protobuf`, `buffa` (its owned messages),
//! `buffa_view` (its views, which borrow strings and bytes from the input; `decode` only),
//! `quick-protobuf` (pb-rs's default types, which borrow strings and bytes from the input) or
//! `quick-protobuf_owned` (pb-rs's types with `String` and `Vec<u8>`); OPERATION is `decode`,
//! `encode`, `encoded_len` or `decode_encode`. Each pass works through every payload of the
//! dataset. The operation is chosen once, before the timed loop.
//!
//! `expresses` prints `yes` when the library has types for the dataset's messages, and
//! otherwise `no: ` and the reason.
//!
//! Before the loop each payload's re-encoding is checked, and the verdict goes to standard error
//! as `check: identical`, `check: reordered` (as long, and decoding to the same message: the
//! order of map entries is free) or `check: differs: N of M bytes` (the library drops part of
//! the payload). Standard output gets the thread's CPU nanoseconds per pass of the loop.

use std::hint::black_box;
use std::path::Path;

use velto_runtime_bench::{
    load_dataset, with_payload_types, with_quick_types, Dataset, QuickMessage,
};

/// What one library does with one message type. The message may borrow from the bytes it was
/// decoded from (quick-protobuf's default types do), hence the lifetime.
trait Codec {
    type Message<'a>;
    fn decode(bytes: &[u8]) -> Self::Message<'_>;
    fn decode_into<'a>(message: &mut Self::Message<'a>, bytes: &'a [u8]);
    fn encode(message: &Self::Message<'_>, buf: &mut Vec<u8>);
    fn encoded_len(message: &Self::Message<'_>) -> usize;
    fn same<'a>(a: &Self::Message<'a>, b: &Self::Message<'a>) -> bool;
}

struct Velto<M>(std::marker::PhantomData<M>);

impl<M: velto::Message + Default + PartialEq> Codec for Velto<M> {
    type Message<'a> = M;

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
    type Message<'a> = M;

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
    type Message<'a> = M;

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

struct QuickProtobuf<M>(std::marker::PhantomData<M>);

impl<M: QuickMessage> Codec for QuickProtobuf<M> {
    type Message<'a> = M::Message<'a>;

    fn decode(bytes: &[u8]) -> M::Message<'_> {
        let mut reader = quick_protobuf::BytesReader::from_bytes(bytes);
        quick_protobuf::MessageRead::from_reader(&mut reader, bytes)
            .expect("quick-protobuf decodes the payload")
    }

    fn decode_into<'a>(_: &mut M::Message<'a>, _: &'a [u8]) {
        panic!("quick-protobuf has no merge into a kept message: it has no reused-message rows")
    }

    fn encode(message: &M::Message<'_>, buf: &mut Vec<u8>) {
        let mut writer = quick_protobuf::Writer::new(buf);
        quick_protobuf::MessageWrite::write_message(message, &mut writer)
            .expect("quick-protobuf encodes into a growable buffer");
    }

    fn encoded_len(message: &M::Message<'_>) -> usize {
        quick_protobuf::MessageWrite::get_size(message)
    }

    fn same<'a>(a: &M::Message<'a>, b: &M::Message<'a>) -> bool {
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

/// The verdict on the library's re-encoding of every payload, each decoded afresh so that a
/// borrowing message and the one read back from its encoding share a lifetime.
fn check<C: Codec>(dataset: &Dataset) -> String {
    let (mut kept, mut total, mut reordered) = (0, 0, false);
    for payload in &dataset.payloads {
        // Declared first so that it outlives the message, which may borrow as long as it.
        let mut encoded = Vec::new();
        let message = C::decode(payload);
        C::encode(&message, &mut encoded);
        assert_eq!(
            encoded.len(),
            C::encoded_len(&message),
            "encoded_len is exact"
        );
        total += payload.len();
        kept += encoded.len();
        if encoded != *payload {
            if encoded.len() != payload.len() || !C::same(&C::decode(&encoded), &message) {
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

fn decode_all<C: Codec>(dataset: &Dataset) -> Vec<C::Message<'_>> {
    dataset
        .payloads
        .iter()
        .map(|payload| C::decode(payload))
        .collect()
}

#[inline(never)]
fn run<C: Codec>(operation: Operation, dataset: &Dataset, passes: usize) {
    eprintln!("check: {}", check::<C>(dataset));
    let mut messages = decode_all::<C>(dataset);
    let largest = messages.iter().map(C::encoded_len).max().unwrap_or(0);
    // Written once before the loop, as the C++ peer's buffer is, so that no pass pays for the
    // first touch of its pages. Not with zeros: a zeroed allocation may come from the kernel
    // with its pages not yet touched, and zeros written after an allocation may be folded into
    // one, which left the first pass to fault in every page of a large output.
    let mut buf = Vec::with_capacity(largest);
    buf.resize(largest, 1u8);
    black_box(&buf);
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
    match &args[..] {
        [_, library, expresses, file] if expresses == "expresses" => {
            let dataset = load_dataset(Path::new(file));
            match run_library(library, None, &dataset, 0) {
                Ok(()) => println!("yes"),
                Err(reason) => println!("no: {reason}"),
            }
        }
        [_, library, operation, file, passes] => {
            let passes: usize = passes.parse().expect("a number of passes");
            let dataset = load_dataset(Path::new(file));
            let operation = Operation::named(operation, library.ends_with("_reuse"));
            run_library(library, Some(operation), &dataset, passes)
                .unwrap_or_else(|reason| panic!("{library} cannot run {}: {reason}", dataset.name));
        }
        _ => panic!(
            "usage: profile_op LIBRARY OPERATION DATASET_FILE PASSES, \
             or profile_op LIBRARY expresses DATASET_FILE"
        ),
    }
}

/// Runs `operation` of `library` on the dataset, or only finds out whether the library has
/// types for it (`operation` is `None`); `Err` with the reason when it has none.
fn run_library(
    library: &str,
    operation: Option<Operation>,
    dataset: &Dataset,
    passes: usize,
) -> Result<(), &'static str> {
    let Some(operation) = operation else {
        return match library {
            "quick-protobuf" | "quick-protobuf_owned" => {
                with_quick_types!(dataset.payload_type, |_B, _O| ())
            }
            "velto" | "velto_reuse" | "rust-protobuf" | "buffa" | "buffa_reuse" | "buffa_view" => {
                Ok(())
            }
            other => panic!("unknown library {other}"),
        };
    };
    match library {
        "quick-protobuf" => with_quick_types!(dataset.payload_type, |B, _O| {
            run::<QuickProtobuf<B>>(operation, dataset, passes)
        }),
        "quick-protobuf_owned" => with_quick_types!(dataset.payload_type, |_B, O| {
            run::<QuickProtobuf<O>>(operation, dataset, passes)
        }),
        _ => {
            with_payload_types!(dataset.payload_type, |V, R, B| match library {
                "velto" | "velto_reuse" => run::<Velto<V>>(operation, dataset, passes),
                "rust-protobuf" => run::<RustProtobuf<R>>(operation, dataset, passes),
                "buffa" | "buffa_reuse" => run::<Buffa<B>>(operation, dataset, passes),
                "buffa_view" => {
                    assert!(
                        matches!(operation, Operation::Decode),
                        "buffa views only decode"
                    );
                    eprintln!("check: {}", check::<Buffa<B>>(dataset));
                    decode_views::<B>(dataset, passes)
                }
                other => panic!("unknown library {other}"),
            });
            Ok(())
        }
    }
}
