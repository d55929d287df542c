//! The structs velto-build generates from descriptor.proto, the well-known types and the
//! benchmark schemas, nested by package (`google::protobuf`, `benchmarks::proto2`, ...).

include!(concat!(env!("OUT_DIR"), "/generated.rs"));
