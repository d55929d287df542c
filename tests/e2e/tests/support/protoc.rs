//! Running Google's `protoc` over the schemas in `protos/`, for the interoperability tests.

const PROTO_DIR: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/protos");

/// Runs `protoc --encode` or `--decode` (`mode`) for message `message` of `proto` over `input`
/// and answers its output.
pub fn protoc(proto: &str, mode: &str, message: &str, input: &[u8]) -> Vec<u8> {
    velto_protoc_runner::protoc(PROTO_DIR, proto, mode, message, input)
}
