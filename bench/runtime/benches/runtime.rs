//! velto and rust-protobuf on the standard datasets, side by side in one criterion run: decode,
//! encode into a pre-reserved buffer, the encoded length, and decode + encode. Each iteration
//! works through every payload of a dataset; throughput counts its wire bytes.
//!
//! Results land in `target/criterion/DATASET/OPERATION/LIBRARY/`, and those of velto's encoding
//! of ever deeper nested messages in `target/criterion/nesting/encode/depth_N/`.

use std::hint::black_box;
use std::marker::PhantomData;

use criterion::{criterion_group, criterion_main, BenchmarkId, Criterion, Throughput};
use velto_runtime_bench::{
    load_datasets, load_datasets_in, with_payload_types, workload_dir, Dataset,
};

/// What one library does with one message type.
trait Codec {
    const LIBRARY: &'static str;
    type Message;
    fn decode(bytes: &[u8]) -> Self::Message;
    fn encode(message: &Self::Message, buf: &mut Vec<u8>);
    fn encoded_len(message: &Self::Message) -> usize;
}

struct Velto<M>(PhantomData<M>);

impl<M: velto::Message + Default> Codec for Velto<M> {
    const LIBRARY: &'static str = "velto";
    type Message = M;

    fn decode(bytes: &[u8]) -> M {
        M::decode(bytes).expect("velto decodes the payload")
    }

    fn encode(message: &M, buf: &mut Vec<u8>) {
        message.encode(buf).expect("a growable buffer");
    }

    fn encoded_len(message: &M) -> usize {
        message.encoded_len()
    }
}

struct RustProtobuf<M>(PhantomData<M>);

impl<M: protobuf::Message> Codec for RustProtobuf<M> {
    const LIBRARY: &'static str = "rust-protobuf";
    type Message = M;

    fn decode(bytes: &[u8]) -> M {
        M::parse_from_bytes(bytes).expect("rust-protobuf decodes the payload")
    }

    fn encode(message: &M, buf: &mut Vec<u8>) {
        message
            .write_to_vec(buf)
            .expect("rust-protobuf encodes the message");
    }

    fn encoded_len(message: &M) -> usize {
        message.compute_size() as usize
    }
}

fn bench_codec<C: Codec>(c: &mut Criterion, dataset: &Dataset) {
    let payloads = &dataset.payloads;
    let messages: Vec<C::Message> = payloads.iter().map(|payload| C::decode(payload)).collect();
    let largest = messages.iter().map(C::encoded_len).max().unwrap_or(0);
    let mut buf = Vec::with_capacity(largest);

    let mut group = c.benchmark_group(&dataset.name);
    group.throughput(Throughput::Bytes(dataset.wire_bytes() as u64));
    group.bench_function(BenchmarkId::new("decode", C::LIBRARY), |b| {
        b.iter(|| {
            for payload in payloads {
                black_box(C::decode(black_box(payload)));
            }
        })
    });
    group.bench_function(BenchmarkId::new("encode", C::LIBRARY), |b| {
        b.iter(|| {
            for message in &messages {
                buf.clear();
                C::encode(black_box(message), &mut buf);
                black_box(&buf);
            }
        })
    });
    group.bench_function(BenchmarkId::new("encoded_len", C::LIBRARY), |b| {
        b.iter(|| {
            for message in &messages {
                black_box(C::encoded_len(black_box(message)));
            }
        })
    });
    group.bench_function(BenchmarkId::new("decode_encode", C::LIBRARY), |b| {
        b.iter(|| {
            for payload in payloads {
                let message = C::decode(black_box(payload));
                buf.clear();
                C::encode(&message, &mut buf);
                black_box(&buf);
            }
        })
    });
    group.finish();
}

fn bench_dataset(c: &mut Criterion, dataset: &Dataset) {
    with_payload_types!(dataset.payload_type, |V, R, _B| {
        bench_codec::<Velto<V>>(c, dataset);
        bench_codec::<RustProtobuf<R>>(c, dataset);
    })
}

/// velto's encoding of chains of nested messages: with each nested length measured once per
/// encoding, the throughput should stay level as the chain deepens.
fn nesting(c: &mut Criterion) {
    use velto::Message as _;
    let mut group = c.benchmark_group("nesting");
    for depth in NESTING_DEPTHS {
        let chain = velto_runtime_bench::nesting::chain(depth);
        let mut buf = Vec::with_capacity(chain.encoded_len());
        group.throughput(Throughput::Bytes(chain.encoded_len() as u64));
        group.bench_function(BenchmarkId::new("encode", format!("depth_{depth}")), |b| {
            b.iter(|| {
                buf.clear();
                black_box(&chain)
                    .encode(&mut buf)
                    .expect("a growable buffer");
                black_box(&buf);
            })
        });
    }
    group.finish();
}

/// The depths of the nesting benchmark.
const NESTING_DEPTHS: [usize; 4] = [1, 8, 32, 100];

fn runtime(c: &mut Criterion) {
    let workloads = load_datasets_in(&workload_dir());
    for dataset in load_datasets().iter().chain(&workloads) {
        bench_dataset(c, dataset);
    }
    nesting(c);
}

criterion_group!(benches, runtime);
criterion_main!(benches);
