//! What several end-to-end tests share: small messages to nest, and running `protoc`.
// Each test binary uses only some of these.
#![allow(dead_code)]

pub mod messages;
pub mod protoc;
