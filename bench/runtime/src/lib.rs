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

/// quick-protobuf's code for the schemas that pb-rs reads (all but google_message2's), in its
/// default form: strings and bytes borrowed from the input as `Cow<'a, str>` and `Cow<'a, [u8]>`.
#[allow(clippy::all, unused)]
pub mod quick_borrowed {
    include!(concat!(env!("OUT_DIR"), "/quick_protobuf/borrowed/mod.rs"));
}

/// quick-protobuf's code for the same schemas with owned strings and bytes (`String`,
/// `Vec<u8>`: pb-rs's `dont_use_cow`).
#[allow(clippy::all, unused)]
pub mod quick_owned {
    include!(concat!(env!("OUT_DIR"), "/quick_protobuf/owned/mod.rs"));
}

/// A quick-protobuf message type at any lifetime of the input it reads: its borrowing types
/// carry that lifetime, its owned ones ignore it.
pub trait QuickMessage {
    /// The type that reads from a `&'a [u8]`.
    type Message<'a>: quick_protobuf::MessageRead<'a> + quick_protobuf::MessageWrite + PartialEq;
}

/// Why quick-protobuf has no cells for a payload type that it cannot express.
pub const QUICK_PROTOBUF_NO_GROUPS: &str =
    "pb-rs parses no proto2 groups and quick-protobuf refuses them on the wire";

/// The quick-protobuf types of each payload type, one `QuickMessage` per form.
pub mod quick_types {
    use super::{quick_borrowed as qb, quick_owned as qo, QuickMessage};

    macro_rules! quick_types {
        ($($(#[$doc:meta])* $name:ident => $message:ty;)*) => {$(
            $(#[$doc])*
            pub struct $name;

            impl QuickMessage for $name {
                type Message<'a> = $message;
            }
        )*};
    }

    quick_types! {
        /// `benchmarks.proto2.GoogleMessage1`, borrowing.
        Message1Proto2Borrowed => qb::benchmarks::proto2::GoogleMessage1<'a>;
        /// `benchmarks.proto2.GoogleMessage1`, owned.
        Message1Proto2Owned => qo::benchmarks::proto2::GoogleMessage1;
        /// `benchmarks.proto3.GoogleMessage1`, borrowing.
        Message1Proto3Borrowed => qb::benchmarks::proto3::GoogleMessage1<'a>;
        /// `benchmarks.proto3.GoogleMessage1`, owned.
        Message1Proto3Owned => qo::benchmarks::proto3::GoogleMessage1;
        /// `google.protobuf.FileDescriptorSet`, borrowing.
        FileDescriptorSetBorrowed => qb::google::protobuf::FileDescriptorSet<'a>;
        /// `google.protobuf.FileDescriptorSet`, owned.
        FileDescriptorSetOwned => qo::google::protobuf::FileDescriptorSet;
        /// `benchmarks.workloads.PackedInt64s`, borrowing (nothing to borrow).
        PackedInt64sBorrowed => qb::benchmarks::workloads::PackedInt64s;
        /// `benchmarks.workloads.PackedInt64s`, owned.
        PackedInt64sOwned => qo::benchmarks::workloads::PackedInt64s;
        /// `benchmarks.workloads.PackedDoubles`, borrowing the packed run itself.
        PackedDoublesBorrowed => qb::benchmarks::workloads::PackedDoubles<'a>;
        /// `benchmarks.workloads.PackedDoubles`, owned.
        PackedDoublesOwned => qo::benchmarks::workloads::PackedDoubles;
        /// `benchmarks.workloads.ShortStrings`, borrowing.
        ShortStringsBorrowed => qb::benchmarks::workloads::ShortStrings<'a>;
        /// `benchmarks.workloads.ShortStrings`, owned.
        ShortStringsOwned => qo::benchmarks::workloads::ShortStrings;
        /// `benchmarks.workloads.LargeBytes`, borrowing.
        LargeBytesBorrowed => qb::benchmarks::workloads::LargeBytes<'a>;
        /// `benchmarks.workloads.LargeBytes`, owned.
        LargeBytesOwned => qo::benchmarks::workloads::LargeBytes;
        /// `benchmarks.workloads.MapHeavy`, borrowing.
        MapHeavyBorrowed => qb::benchmarks::workloads::MapHeavy<'a>;
        /// `benchmarks.workloads.MapHeavy`, owned.
        MapHeavyOwned => qo::benchmarks::workloads::MapHeavy;
        /// `benchmarks.workloads.Chain`, borrowing.
        ChainBorrowed => qb::benchmarks::workloads::Chain<'a>;
        /// `benchmarks.workloads.Chain`, owned.
        ChainOwned => qo::benchmarks::workloads::Chain;
    }
}

/// `Ok($body)` with `$borrowed` and `$owned` naming quick-protobuf's `QuickMessage` types for
/// `$payload_type`, or `Err` with the reason when quick-protobuf cannot express it.
#[macro_export]
macro_rules! with_quick_types {
    ($payload_type:expr, |$borrowed:ident, $owned:ident| $body:expr) => {{
        use $crate::quick_types as q;
        use $crate::PayloadType as P;
        match $payload_type {
            P::Message1Proto2 => {
                type $borrowed = q::Message1Proto2Borrowed;
                type $owned = q::Message1Proto2Owned;
                Ok($body)
            }
            P::Message1Proto3 => {
                type $borrowed = q::Message1Proto3Borrowed;
                type $owned = q::Message1Proto3Owned;
                Ok($body)
            }
            P::Message2 => Err($crate::QUICK_PROTOBUF_NO_GROUPS),
            P::FileDescriptorSet => {
                type $borrowed = q::FileDescriptorSetBorrowed;
                type $owned = q::FileDescriptorSetOwned;
                Ok($body)
            }
            P::PackedInt64s => {
                type $borrowed = q::PackedInt64sBorrowed;
                type $owned = q::PackedInt64sOwned;
                Ok($body)
            }
            P::PackedDoubles => {
                type $borrowed = q::PackedDoublesBorrowed;
                type $owned = q::PackedDoublesOwned;
                Ok($body)
            }
            P::ShortStrings => {
                type $borrowed = q::ShortStringsBorrowed;
                type $owned = q::ShortStringsOwned;
                Ok($body)
            }
            P::LargeBytes => {
                type $borrowed = q::LargeBytesBorrowed;
                type $owned = q::LargeBytesOwned;
                Ok($body)
            }
            P::MapHeavy => {
                type $borrowed = q::MapHeavyBorrowed;
                type $owned = q::MapHeavyOwned;
                Ok($body)
            }
            P::Chain => {
                type $borrowed = q::ChainBorrowed;
                type $owned = q::ChainOwned;
                Ok($body)
            }
        }
    }};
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
