//! Writes the workloads beyond the standard datasets, each a dataset file of one payload, so
//! that every peer reads the same bytes:
//!
//!   make_workloads WELL_KNOWN_SET OUT_DIR [LARGE_SET_COPIES]
//!
//! WELL_KNOWN_SET is the `FileDescriptorSet` that protoc writes for the well-known types with
//! their source info; the multi-megabyte set is forty copies of it, concatenated (the bytes of
//! two sets one after the other are the set of both sets' files). With LARGE_SET_COPIES it also
//! writes `descriptor_set_large`, that many copies (770 make 82 MB). The other payloads come from a
//! fixed pseudo-random sequence, the same on every run.

use std::path::Path;

use velto::Message;
use velto_runtime_bench::velto_structs::benchmarks::{workloads as w, BenchmarkDataset};
use velto_runtime_bench::PayloadType;

/// Copies of the well-known types' set in the multi-megabyte one.
const SET_COPIES: usize = 40;

/// A fixed sequence of 64-bit numbers (xorshift64*), so that every run writes the same bytes.
struct Sequence(u64);

impl Sequence {
    fn next(&mut self) -> u64 {
        self.0 ^= self.0 >> 12;
        self.0 ^= self.0 << 25;
        self.0 ^= self.0 >> 27;
        self.0.wrapping_mul(0x2545_f491_4f6c_dd1d)
    }

    fn below(&mut self, bound: u64) -> u64 {
        self.next() % bound
    }

    /// Up to `max_len` letters.
    fn word(&mut self, max_len: u64) -> String {
        let len = self.below(max_len + 1);
        (0..len)
            .map(|_| char::from(b'a' + self.below(26) as u8))
            .collect()
    }
}

/// A million varints of every length from one to ten bytes, the short ones most often.
fn packed_int64s(sequence: &mut Sequence) -> w::PackedInt64s {
    let values = (0..1_000_000)
        .map(|_| {
            let shift = sequence.below(64);
            (sequence.next() >> shift) as i64
        })
        .collect();
    w::PackedInt64s { values }
}

fn packed_doubles(sequence: &mut Sequence) -> w::PackedDoubles {
    let values = (0..1_000_000)
        .map(|_| (sequence.next() >> 11) as f64 / (1u64 << 40) as f64)
        .collect();
    w::PackedDoubles { values }
}

/// A hundred thousand strings of up to 16 letters.
fn short_strings(sequence: &mut Sequence) -> w::ShortStrings {
    let values = (0..100_000).map(|_| sequence.word(16)).collect();
    w::ShortStrings { values }
}

/// Sixteen blobs of 64 KiB and a short header.
fn large_bytes(sequence: &mut Sequence) -> w::LargeBytes {
    let blob = |sequence: &mut Sequence| (0..1 << 16).map(|_| sequence.next() as u8).collect();
    w::LargeBytes {
        blobs: (0..16).map(|_| blob(sequence)).collect(),
        header: sequence.word(100).into_bytes(),
    }
}

/// Five thousand entries in each scalar map and two thousand in the map of messages, written
/// entry by entry in a fixed order: a map's entries may come in any order, and the bytes of
/// messages one after the other decode as one message holding all their entries.
fn map_heavy(sequence: &mut Sequence) -> Vec<u8> {
    let mut payload = Vec::new();
    for i in 0..5_000 {
        let mut message = w::MapHeavy::default();
        message
            .counts
            .insert(format!("key-{i}"), sequence.next() as i64 >> 40);
        message.names.insert(i * 7 - 10_000, sequence.word(12));
        if i < 2_000 {
            let entry = w::map_heavy::Entry {
                count: sequence.below(1 << 20) as i64,
                label: sequence.word(8),
            };
            message.entries.insert(format!("entry-{i}"), entry);
        }
        payload.extend(message.encode_to_vec());
    }
    payload
}

/// A chain of `links` messages, each holding the next.
fn chain(links: usize) -> w::Chain {
    let mut chain = w::Chain {
        value: -1,
        name: "last".into(),
        child: None,
    };
    for link in 1..links {
        chain = w::Chain {
            value: link as i32 * 1000,
            name: "link".into(),
            child: Some(Box::new(chain)),
        };
    }
    chain
}

fn write(out: &Path, name: &str, payload_type: PayloadType, payload: Vec<u8>) {
    let file = BenchmarkDataset {
        name: name.into(),
        message_name: payload_type.message_name().into(),
        payload: vec![payload],
    };
    let path = out.join(format!("dataset.{name}.pb"));
    std::fs::write(&path, file.encode_to_vec())
        .unwrap_or_else(|error| panic!("cannot write {}: {error}", path.display()));
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let (set_path, out, large_copies) = match &args[..] {
        [_, set_path, out] => (set_path, out, None),
        [_, set_path, out, copies] => (set_path, out, Some(copies.parse().expect("a count"))),
        _ => panic!("usage: make_workloads WELL_KNOWN_SET OUT_DIR [LARGE_SET_COPIES]"),
    };
    let out = Path::new(out);
    std::fs::create_dir_all(out).expect("a writable workload folder");
    let set = std::fs::read(set_path).unwrap_or_else(|error| panic!("{set_path}: {error}"));
    let multi_mb = set.repeat(SET_COPIES);
    if let Some(copies) = large_copies {
        let large = set.repeat(copies);
        write(
            out,
            "descriptor_set_large",
            PayloadType::FileDescriptorSet,
            large,
        );
    }
    write(
        out,
        "descriptor_set_wkt",
        PayloadType::FileDescriptorSet,
        set,
    );
    write(
        out,
        "descriptor_set_multi_mb",
        PayloadType::FileDescriptorSet,
        multi_mb,
    );

    let mut sequence = Sequence(0x9e37_79b9_7f4a_7c15);
    let sequence = &mut sequence;
    let workloads = [
        (
            "packed_int64",
            PayloadType::PackedInt64s,
            packed_int64s(sequence).encode_to_vec(),
        ),
        (
            "packed_double",
            PayloadType::PackedDoubles,
            packed_doubles(sequence).encode_to_vec(),
        ),
        (
            "short_strings",
            PayloadType::ShortStrings,
            short_strings(sequence).encode_to_vec(),
        ),
        (
            "large_bytes",
            PayloadType::LargeBytes,
            large_bytes(sequence).encode_to_vec(),
        ),
        ("map_heavy", PayloadType::MapHeavy, map_heavy(sequence)),
        ("chain_100", PayloadType::Chain, chain(100).encode_to_vec()),
    ];
    for (name, payload_type, payload) in workloads {
        write(out, name, payload_type, payload);
    }
}
