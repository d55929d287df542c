//! Helpers shared by the tests of the generated code.

pub use velto_protoc_runner as protoc;
