//! Scalar fields of every type and label, compiled by the real compiler: round trips, defaults,
//! `Debug`, accessors, `Oneof` enums of scalar variants, interoperability with `protoc` and
//! malformed input.

mod messages;
mod round_trip;
