//! Helpers shared by the tests of the generated code.

pub mod protoc;
