//! Interoperability with Google's `protoc` over `scalars3.proto` (proto3) and
//! `defaults2.proto` (proto2): the text fixtures encoded by `protoc` decode here to the values
//! they describe, and our encoding of those values decodes in `protoc` to the same text.

use velto::bytes::Bytes;
use velto::Message;

use crate::messages::{Color, Defaults, Scalars};
use crate::support::protoc::protoc as run_protoc;
use crate::values::{maximums, minimums, shape};

/// Runs `protoc` with `mode` (`--encode` or `--decode`) of `message` in `proto` over `input`.
fn protoc(proto: &str, message: &str, mode: &str, input: &[u8]) -> Vec<u8> {
    run_protoc(proto, mode, message, input)
}

/// The proto2 defaults with every optional field set, some to its declared default.
fn defaults_set() -> Defaults {
    Defaults {
        req_color: Color::Red as i32,
        opt_double: Some(-0.0),
        opt_float: Some(f32::NEG_INFINITY),
        opt_int32: Some(-5),
        opt_int64: Some(0),
        opt_uint32: Some(1),
        opt_uint64: Some(u64::MAX),
        opt_sint32: Some(i32::MIN),
        opt_sint64: Some(-1),
        opt_fixed32: Some(0),
        opt_fixed64: Some(5),
        opt_sfixed32: Some(-1),
        opt_sfixed64: Some(i64::MAX),
        opt_bool: Some(false),
        opt_string: Some(String::new()),
        opt_bytes: Some(Bytes::from_static(b"\x00")),
        opt_color: Some(Color::Blue as i32),
        ..Defaults::default()
    }
}

const DEFAULTS_SET_TEXT: &str = "\
req_double: -1.5 req_float: inf req_int32: -2147483648 req_int64: -9223372036854775808
req_uint32: 4294967295 req_uint64: 18446744073709551615 req_sint32: -7
req_sint64: 70000000000 req_fixed32: 7 req_fixed64: 7 req_sfixed32: -7 req_sfixed64: -7
req_bool: true req_string: \"quote \\\" backslash \\\\ tab\\t \\303\\251\"
req_bytes: \"\\000\\377\" req_color: RED
opt_double: -0 opt_float: -inf opt_int32: -5 opt_int64: 0 opt_uint32: 1
opt_uint64: 18446744073709551615 opt_sint32: -2147483648 opt_sint64: -1 opt_fixed32: 0
opt_fixed64: 5 opt_sfixed32: -1 opt_sfixed64: 9223372036854775807 opt_bool: false
opt_string: \"\" opt_bytes: \"\\000\" opt_color: BLUE
";

/// One fixture: the proto file and message, the text `protoc` reads, our encoding of the
/// value the text describes, that value's shape, and our decoding of bytes into a shape.
struct Case {
    proto: &'static str,
    message: &'static str,
    text: &'static str,
    ours: Vec<u8>,
    shape: String,
    decode: fn(&[u8]) -> String,
}

fn cases() -> Vec<Case> {
    let scalars = |text, value: Scalars| Case {
        proto: "scalars3.proto",
        message: "velto.scalar3.Scalars",
        text,
        ours: value.encode_to_vec(),
        shape: shape(&value),
        decode: |bytes| shape(&Scalars::decode(bytes).expect("decodes")),
    };
    let defaults = |text, value: Defaults| Case {
        proto: "defaults2.proto",
        message: "velto.scalar2.Defaults",
        text,
        ours: value.encode_to_vec(),
        shape: shape(&value),
        decode: |bytes| shape(&Defaults::decode(bytes).expect("decodes")),
    };
    vec![
        scalars(include_str!("minimums.txt"), minimums()),
        scalars(include_str!("maximums.txt"), maximums()),
        scalars("", Scalars::default()),
        defaults(DEFAULTS_SET_TEXT, defaults_set()),
    ]
}

#[test]
fn protoc_encoding_decodes_to_the_described_values() {
    for case in cases() {
        let bytes = protoc(case.proto, case.message, "--encode", case.text.as_bytes());
        assert_eq!((case.decode)(&bytes), case.shape, "{}", case.text);
    }
}

#[test]
fn our_encoding_decodes_in_protoc_to_the_same_text() {
    for case in cases() {
        let theirs = protoc(case.proto, case.message, "--encode", case.text.as_bytes());
        let expected = protoc(case.proto, case.message, "--decode", &theirs);
        let ours = protoc(case.proto, case.message, "--decode", &case.ours);
        assert_eq!(
            String::from_utf8(ours).unwrap(),
            String::from_utf8(expected).unwrap()
        );
    }
}

#[test]
fn unset_proto2_fields_decode_to_the_declared_defaults() {
    let required_only = protoc(
        "defaults2.proto",
        "velto.scalar2.Defaults",
        "--encode",
        DEFAULTS_SET_TEXT
            .split("opt_double")
            .next()
            .unwrap()
            .as_bytes(),
    );
    let decoded = Defaults::decode(&required_only[..]).unwrap();
    assert_eq!(
        shape(&decoded),
        shape(&Defaults {
            req_color: Color::Red as i32,
            ..Defaults::default()
        })
    );
    assert_eq!(
        (decoded.opt_string(), decoded.opt_color()),
        ("abc", Color::Green)
    );
}
