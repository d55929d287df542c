//! The project README's Rust examples, compiled and run as documentation tests, so that
//! every example a user copies from it builds and does what it says.
#![doc = include_str!("../../../README.md")]
