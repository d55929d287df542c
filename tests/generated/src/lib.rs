//! The structs velto-build generates from descriptor.proto, the well-known types and the
//! benchmark schemas, nested by package (`google::protobuf`, `benchmarks::proto2`, ...).
//!
//! The generated code must compile warning-free, so any warning fails this crate's build.

#![deny(warnings)]

include!(concat!(env!("OUT_DIR"), "/generated.rs"));
