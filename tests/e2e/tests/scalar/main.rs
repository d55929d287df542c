//! Scalar fields of every type and label, compiled by the real compiler: round trips, defaults,
//! `Debug`, accessors, `Oneof` enums of scalar variants, interoperability with `protoc` and
//! malformed input.

mod accessors;
mod debug;
mod defaults;
mod interop;
mod malformed;
mod messages;
mod oneof;
mod round_trip;
#[path = "../support/mod.rs"]
mod support;
mod values;
