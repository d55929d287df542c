//! The datasets and the generated code that the run-time benchmark measures.

use std::path::PathBuf;

/// rust-protobuf's code for the dataset schemas, from its own codegen crate.
#[allow(clippy::all, unused)]
pub mod rust_protobuf {
    include!(concat!(env!("OUT_DIR"), "/rust_protobuf/mod.rs"));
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

/// The folder of the dataset schemas and files: `VELTO_BENCH_DATA`, or `bench/data` of
/// the repository.
pub fn data_dir() -> PathBuf {
    match std::env::var_os("VELTO_BENCH_DATA") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join("../data"),
    }
}

/// Every `dataset.*.pb` of the data folder, in file-name order.
pub fn load_datasets() -> Vec<Dataset> {
    let dir = data_dir();
    let mut paths: Vec<PathBuf> = std::fs::read_dir(&dir)
        .unwrap_or_else(|error| panic!("cannot list {}: {error}", dir.display()))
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

fn load_dataset(path: &std::path::Path) -> Dataset {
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
        payload_type: payload_type(&file.message_name),
        payloads: file.payload,
    }
}

fn payload_type(message_name: &str) -> PayloadType {
    match message_name {
        "benchmarks.proto2.GoogleMessage1" => PayloadType::Message1Proto2,
        "benchmarks.proto3.GoogleMessage1" => PayloadType::Message1Proto3,
        "benchmarks.proto2.GoogleMessage2" => PayloadType::Message2,
        other => panic!("unknown payload type {other}"),
    }
}
