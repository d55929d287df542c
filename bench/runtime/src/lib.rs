//! The datasets and the generated code that the run-time benchmark measures.

use std::path::{Path, PathBuf};

/// rust-protobuf's code for the dataset schemas, from its own codegen crate.
#[allow(clippy::all, unused)]
pub mod rust_protobuf {
    include!(concat!(env!("OUT_DIR"), "/rust_protobuf/mod.rs"));
}

/// buffa's code for the dataset schemas, from buffa-build.
#[allow(clippy::all, unused)]
pub mod buffa_structs {
    include!(concat!(env!("OUT_DIR"), "/buffa/mod.rs"));
}

/// velto's structs for the dataset schemas, from `protoc-gen-velto`.
#[allow(clippy::all)]
pub mod velto_structs {
    include!(concat!(env!("OUT_DIR"), "/velto/protos.rs"));
}

/// A chain of nested messages, for the cost of encoding as nesting deepens.
pub mod nesting {
    /// One link of the chain: a number, a name and the next link.
    #[derive(Clone, PartialEq, velto::Message)]
    pub struct Node {
        /// A number that differs between links.
        #[velto(int32, tag = "1")]
        pub value: i32,
        /// A short name.
        #[velto(string, tag = "2")]
        pub name: String,
        /// The next link.
        #[velto(message, optional, boxed, tag = "3")]
        pub child: Option<Box<Node>>,
    }

    /// A chain of `depth` links above a last one.
    pub fn chain(depth: usize) -> Node {
        let mut node = Node {
            value: -1,
            name: "last".into(),
            child: None,
        };
        for level in 0..depth {
            node = Node {
                value: level as i32 * 1000,
                name: "link".into(),
                child: Some(Box::new(node)),
            };
        }
        node
    }
}

/// The message type that a dataset's payloads hold.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum PayloadType {
    /// `benchmarks.proto2.GoogleMessage1`
    Message1Proto2,
    /// `benchmarks.proto3.GoogleMessage1`
    Message1Proto3,
    /// `benchmarks.proto2.GoogleMessage2`
    Message2,
    /// `google.protobuf.FileDescriptorSet`
    FileDescriptorSet,
    /// `benchmarks.workloads.PackedInt64s`
    PackedInt64s,
    /// `benchmarks.workloads.PackedDoubles`
    PackedDoubles,
    /// `benchmarks.workloads.ShortStrings`
    ShortStrings,
    /// `benchmarks.workloads.LargeBytes`
    LargeBytes,
    /// `benchmarks.workloads.MapHeavy`
    MapHeavy,
    /// `benchmarks.workloads.Chain`
    Chain,
}

impl PayloadType {
    /// Every payload type with its full message name, as dataset files name them.
    pub const ALL: [(PayloadType, &'static str); 10] = [
        (
            PayloadType::Message1Proto2,
            "benchmarks.proto2.GoogleMessage1",
        ),
        (
            PayloadType::Message1Proto3,
            "benchmarks.proto3.GoogleMessage1",
        ),
        (PayloadType::Message2, "benchmarks.proto2.GoogleMessage2"),
        (
            PayloadType::FileDescriptorSet,
            "google.protobuf.FileDescriptorSet",
        ),
        (
            PayloadType::PackedInt64s,
            "benchmarks.workloads.PackedInt64s",
        ),
        (
            PayloadType::PackedDoubles,
            "benchmarks.workloads.PackedDoubles",
        ),
        (
            PayloadType::ShortStrings,
            "benchmarks.workloads.ShortStrings",
        ),
        (PayloadType::LargeBytes, "benchmarks.workloads.LargeBytes"),
        (PayloadType::MapHeavy, "benchmarks.workloads.MapHeavy"),
        (PayloadType::Chain, "benchmarks.workloads.Chain"),
    ];

    /// The full message name that dataset files give this type.
    pub fn message_name(self) -> &'static str {
        PayloadType::ALL
            .iter()
            .find(|(payload_type, _)| *payload_type == self)
            .map(|(_, name)| *name)
            .expect("every payload type is listed")
    }

    fn named(message_name: &str) -> PayloadType {
        PayloadType::ALL
            .iter()
            .find(|(_, name)| *name == message_name)
            .map(|(payload_type, _)| *payload_type)
            .unwrap_or_else(|| panic!("unknown payload type {message_name}"))
    }
}

/// Runs `$body` with `$velto`, `$rust_protobuf` and `$buffa` naming the libraries' Rust types
/// for the message type `$payload_type`.
#[macro_export]
macro_rules! with_payload_types {
    ($payload_type:expr, |$velto:ident, $rust_protobuf:ident, $buffa:ident| $body:expr) => {{
        use $crate::buffa_structs as bf;
        use $crate::rust_protobuf as rp;
        use $crate::velto_structs as vs;
        use $crate::PayloadType as P;
        match $payload_type {
            P::Message1Proto2 => {
                #[allow(unused)]
                type $velto = vs::benchmarks::proto2::GoogleMessage1;
                #[allow(unused)]
                type $rust_protobuf = rp::benchmark_message1_proto2::GoogleMessage1;
                #[allow(unused)]
                type $buffa = bf::benchmarks::proto2::GoogleMessage1;
                $body
            }
            P::Message1Proto3 => {
                #[allow(unused)]
                type $velto = vs::benchmarks::proto3::GoogleMessage1;
                #[allow(unused)]
                type $rust_protobuf = rp::benchmark_message1_proto3::GoogleMessage1;
                #[allow(unused)]
                type $buffa = bf::benchmarks::proto3::GoogleMessage1;
                $body
            }
            P::Message2 => {
                #[allow(unused)]
                type $velto = vs::benchmarks::proto2::GoogleMessage2;
                #[allow(unused)]
                type $rust_protobuf = rp::benchmark_message2::GoogleMessage2;
                #[allow(unused)]
                type $buffa = bf::benchmarks::proto2::GoogleMessage2;
                $body
            }
            P::FileDescriptorSet => {
                #[allow(unused)]
                type $velto = vs::google::protobuf::FileDescriptorSet;
                #[allow(unused)]
                type $rust_protobuf = ::protobuf::descriptor::FileDescriptorSet;
                #[allow(unused)]
                type $buffa = bf::google::protobuf::FileDescriptorSet;
                $body
            }
            P::PackedInt64s => {
                #[allow(unused)]
                type $velto = vs::benchmarks::workloads::PackedInt64s;
                #[allow(unused)]
                type $rust_protobuf = rp::workloads::PackedInt64s;
                #[allow(unused)]
                type $buffa = bf::benchmarks::workloads::PackedInt64s;
                $body
            }
            P::PackedDoubles => {
                #[allow(unused)]
                type $velto = vs::benchmarks::workloads::PackedDoubles;
                #[allow(unused)]
                type $rust_protobuf = rp::workloads::PackedDoubles;
                #[allow(unused)]
                type $buffa = bf::benchmarks::workloads::PackedDoubles;
                $body
            }
            P::ShortStrings => {
                #[allow(unused)]
                type $velto = vs::benchmarks::workloads::ShortStrings;
                #[allow(unused)]
                type $rust_protobuf = rp::workloads::ShortStrings;
                #[allow(unused)]
                type $buffa = bf::benchmarks::workloads::ShortStrings;
                $body
            }
            P::LargeBytes => {
                #[allow(unused)]
                type $velto = vs::benchmarks::workloads::LargeBytes;
                #[allow(unused)]
                type $rust_protobuf = rp::workloads::LargeBytes;
                #[allow(unused)]
                type $buffa = bf::benchmarks::workloads::LargeBytes;
                $body
            }
            P::MapHeavy => {
                #[allow(unused)]
                type $velto = vs::benchmarks::workloads::MapHeavy;
                #[allow(unused)]
                type $rust_protobuf = rp::workloads::MapHeavy;
                #[allow(unused)]
                type $buffa = bf::benchmarks::workloads::MapHeavy;
                $body
            }
            P::Chain => {
                #[allow(unused)]
                type $velto = vs::benchmarks::workloads::Chain;
                #[allow(unused)]
                type $rust_protobuf = rp::workloads::Chain;
                #[allow(unused)]
                type $buffa = bf::benchmarks::workloads::Chain;
                $body
            }
        }
    }};
}

/// One dataset file: its payloads and the type they hold.
pub struct Dataset {
    /// The file's name without `dataset.` and `.pb`.
    pub name: String,
    /// The payloads' message type.
    pub payload_type: PayloadType,
    /// The encoded messages, decoded and encoded in sequence by every benchmark.
    pub payloads: Vec<Vec<u8>>,
}

impl Dataset {
    /// The wire bytes of all payloads together: what one pass over the dataset processes.
    pub fn wire_bytes(&self) -> usize {
        self.payloads.iter().map(Vec::len).sum()
    }
}

/// The folder of the standard dataset schemas and files: `VELTO_BENCH_DATA`, or `bench/data`
/// of the repository. The one place that knows where they lie.
pub fn data_dir() -> PathBuf {
    match std::env::var_os("VELTO_BENCH_DATA") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("../data"),
    }
}

/// The folder that `make_workloads` writes the other workloads to: `VELTO_BENCH_WORKLOADS`, or
/// `target/workloads` in this crate.
pub fn workload_dir() -> PathBuf {
    match std::env::var_os("VELTO_BENCH_WORKLOADS") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("target/workloads"),
    }
}

/// Every `dataset.*.pb` of the standard data folder, in file-name order.
pub fn load_datasets() -> Vec<Dataset> {
    load_datasets_in(&data_dir())
}

/// Every `dataset.*.pb` of `dir`, in file-name order; none when `dir` does not exist.
pub fn load_datasets_in(dir: &Path) -> Vec<Dataset> {
    let Ok(entries) = std::fs::read_dir(dir) else {
        return Vec::new();
    };
    let mut paths: Vec<PathBuf> = entries
        .map(|entry| entry.expect("a readable folder entry").path())
        .filter(|path| {
            let name = path
                .file_name()
                .and_then(|name| name.to_str())
                .unwrap_or("");
            name.starts_with("dataset.") && name.ends_with(".pb")
        })
        .collect();
    paths.sort();
    paths.iter().map(|path| load_dataset(path)).collect()
}

/// The dataset file at `path`; panics when it cannot be read or names an unknown type.
pub fn load_dataset(path: &Path) -> Dataset {
    use protobuf::Message as _;
    let bytes = std::fs::read(path)
        .unwrap_or_else(|error| panic!("cannot read {}: {error}", path.display()));
    let file = rust_protobuf::benchmarks::BenchmarkDataset::parse_from_bytes(&bytes)
        .unwrap_or_else(|error| panic!("{} is not a BenchmarkDataset: {error}", path.display()));
    let file_name = path
        .file_name()
        .and_then(|name| name.to_str())
        .unwrap_or_default();
    let name = file_name
        .trim_start_matches("dataset.")
        .trim_end_matches(".pb")
        .to_owned();
    Dataset {
        name,
        payload_type: PayloadType::named(&file.message_name),
        payloads: file.payload,
    }
}
