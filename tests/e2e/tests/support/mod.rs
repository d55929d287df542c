//! What several end-to-end tests share: small messages to nest, a message with a oneof of
//! scalars, and running `protoc`.
// Each test binary uses only some of these.
#![allow(dead_code)]

pub mod cell;
pub mod messages;
pub mod protoc;
