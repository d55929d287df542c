//! Interoperability with Google's `protoc`: its encoding decodes here to the expected values,
//! and ours decodes in `protoc` to the same text.

use velto::Message;

use crate::shapes::{full, Shapes, FULL_TEXT};

const PROTO_DIR: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/tests/runtime");
const MESSAGE: &str = "velto.interop.Shapes";

/// Runs `protoc` with `mode` (`--encode` or `--decode`) over `input` and answers its output.
fn protoc(mode: &str, input: &[u8]) -> Vec<u8> {
    velto_protoc_runner::protoc(PROTO_DIR, "shapes.proto", mode, MESSAGE, input)
}

#[test]
fn protoc_encoding_decodes_to_the_expected_values() {
    let bytes = protoc("--encode", FULL_TEXT.as_bytes());
    assert_eq!(Shapes::decode(&bytes[..]).unwrap(), full());
}

#[test]
fn our_encoding_decodes_in_protoc_to_the_same_text() {
    let expected = protoc("--decode", &protoc("--encode", FULL_TEXT.as_bytes()));
    let ours = protoc("--decode", &full().encode_to_vec());
    assert_eq!(
        String::from_utf8(ours).unwrap(),
        String::from_utf8(expected).unwrap()
    );
}
