//! The runtime's integration tests, in one binary that shares the `shapes` fixture.

mod interop;
mod malformed;
mod nesting;
mod packed_runs;
mod round_trip;
mod shapes;
mod unknown_fields;
mod wire_format;
