//! Hostile and broken input: every case is a `DecodeError` with a clear description, never a
//! panic, a stack overflow or an allocation that the input does not back.

use velto::encoding::{self, wire_type::WireType, DecodeContext};
use velto::Message;

use crate::shapes::{Inner, Shapes};

#[test]
fn malformed_inputs_are_errors() {
    let mut two_to_the_31 = vec![0x7a, 0x80, 0x80, 0x80, 0x80, 0x08]; // f_bytes, length 2^31
    two_to_the_31.extend_from_slice(&[0; 10]);
    let cases: &[(&str, &[u8], &str)] = &[
        (
            "truncated varint value",
            &[0x18, 0x96],
            "invalid varint: input ends inside it",
        ),
        (
            "truncated key",
            &[0x98],
            "invalid varint: input ends inside it",
        ),
        (
            "varint longer than ten bytes",
            &[
                0x18, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x81, 0x01,
            ],
            "invalid varint: longer than ten bytes",
        ),
        (
            "varint beyond 64 bits",
            &[
                0x18, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02,
            ],
            "invalid varint: value exceeds 64 bits",
        ),
        (
            "key beyond 32 bits",
            &[0x80, 0x80, 0x80, 0x80, 0x10],
            "invalid key value: 4294967296",
        ),
        ("field number 0", &[0x00, 0x00], "invalid field number: 0"),
        ("wire type 6", &[0x0e, 0x00], "invalid wire type value: 6"),
        ("wire type 7", &[0x0f, 0x00], "invalid wire type value: 7"),
        (
            "known field with the wrong wire type",
            &[0x1a, 0x00],
            "Shapes.f_int32: invalid wire type: LengthDelimited (expected Varint)",
        ),
        (
            "length prefix beyond the input",
            &[0x72, 0x05, b'a', b'b'],
            "length prefix 5 exceeds the 2 remaining bytes",
        ),
        (
            "length prefix of 2^31",
            &two_to_the_31,
            "length prefix 2147483648 exceeds the 10 remaining bytes",
        ),
        (
            "unknown field's length beyond the input",
            &[0xa2, 0x06, 0x03, 0x00],
            "length prefix 3 exceeds the 1 remaining bytes",
        ),
        (
            "truncated fixed32",
            &[0x4d, 0x01, 0x02, 0x03],
            "fewer than 4 bytes left",
        ),
        (
            "truncated fixed64",
            &[0x51, 1, 2, 3, 4, 5, 6, 7],
            "fewer than 8 bytes left",
        ),
        (
            "truncated double",
            &[0x09, 1, 2, 3],
            "fewer than 8 bytes left",
        ),
        (
            "truncated packed fixed32",
            &[0x9a, 0x01, 0x03, 1, 2, 3],
            "fewer than 4 bytes left",
        ),
        (
            "truncated unknown 64-bit field",
            &[0xa1, 0x06, 1, 2],
            "value is truncated",
        ),
        (
            "truncated unknown 32-bit field",
            &[0xa5, 0x06, 1],
            "value is truncated",
        ),
        (
            "invalid UTF-8",
            &[0x72, 0x02, 0xc3, 0x28],
            "Shapes.f_string: invalid string value: data is not UTF-8 encoded",
        ),
        (
            "end group with no group open",
            &[0x0c],
            "end-group key of field 1 with no group open",
        ),
        (
            "end group with no group open inside a message",
            &[0xb2, 0x01, 0x01, 0x0c],
            "Shapes.inner: end-group key of field 1 with no group open",
        ),
        (
            "end group of another field",
            &[0xc3, 0x01, 0x08, 0x01, 0xcc, 0x01],
            "Shapes.grp: end-group key of field 25 inside the group of field 24",
        ),
        (
            "unknown group closed by another field",
            &[0x9b, 0x06, 0xa4, 0x06],
            "end-group key of field 100 inside the group of field 99",
        ),
        (
            "unterminated group",
            &[0xc3, 0x01, 0x08, 0x01],
            "unterminated group: input ends before the end-group key of field 24",
        ),
        (
            "unterminated unknown group",
            &[0x9b, 0x06, 0x08, 0x01],
            "unterminated group",
        ),
        (
            "a field running past its message",
            &[0xb2, 0x01, 0x02, 0x08, 0x96, 0x01],
            "Shapes.inner: a value runs past the end of its enclosing length-delimited field",
        ),
        (
            "a packed value running past its run",
            &[0x92, 0x01, 0x01, 0x96, 0x01],
            "Shapes.packed: a value runs past the end of its enclosing length-delimited field",
        ),
        (
            "a map key with the wrong wire type",
            &[0xd2, 0x01, 0x02, 0x08, 0x01],
            "Shapes.counts: invalid wire type: Varint (expected LengthDelimited)",
        ),
    ];
    for &(name, input, expected) in cases {
        match Shapes::decode(input) {
            Ok(decoded) => panic!("{name}: decoded {decoded:?}"),
            Err(error) => {
                let text = error.to_string();
                assert!(
                    text.starts_with("failed to decode message: "),
                    "{name}: {text}"
                );
                assert!(
                    text.contains(expected),
                    "{name}: {text:?} lacks {expected:?}"
                );
            }
        }
    }
}

#[test]
fn a_huge_length_prefix_reserves_nothing() {
    let mut input = vec![0x80, 0x80, 0x80, 0x80, 0x08]; // 2^31
    input.extend_from_slice(&[0; 10]);
    let ctx = DecodeContext::default;

    let mut bytes = Vec::new();
    assert!(encoding::bytes::merge(
        WireType::LengthDelimited,
        &mut bytes,
        &mut &input[..],
        ctx()
    )
    .is_err());
    assert_eq!(bytes.capacity(), 0);

    let mut string = String::new();
    assert!(encoding::string::merge(
        WireType::LengthDelimited,
        &mut string,
        &mut &input[..],
        ctx()
    )
    .is_err());
    assert_eq!(string.capacity(), 0);

    let mut packed: Vec<u64> = Vec::new();
    assert!(encoding::fixed64::merge_repeated(
        WireType::LengthDelimited,
        &mut packed,
        &mut &input[..],
        ctx()
    )
    .is_err());
    assert_eq!(packed.capacity(), 0);

    let mut repeated: Vec<Vec<u8>> = Vec::new();
    assert!(encoding::bytes::merge_repeated(
        WireType::LengthDelimited,
        &mut repeated,
        &mut &input[..],
        ctx()
    )
    .is_err());
    assert_eq!(repeated.capacity(), 0);
}

#[test]
fn invalid_utf8_leaves_the_string_empty() {
    let mut value = String::from("previous");
    let input = [0x03, b'a', 0xff, b'b'];
    let error = encoding::string::merge(
        WireType::LengthDelimited,
        &mut value,
        &mut &input[..],
        DecodeContext::default(),
    )
    .unwrap_err();
    assert!(error.to_string().contains("not UTF-8"), "{error}");
    assert_eq!(value, "");
}

/// `depth` messages nested through `Shapes.child`, built inside out in linear time.
fn nested_children(depth: usize) -> Vec<u8> {
    let mut reversed = Vec::new();
    for _ in 0..depth {
        let mut prefix = Vec::new();
        encoding::encode_key(30, WireType::LengthDelimited, &mut prefix);
        encoding::encode_varint(reversed.len() as u64, &mut prefix);
        reversed.extend(prefix.iter().rev());
    }
    reversed.reverse();
    reversed
}

/// `depth` unknown groups of field 99 nested in each other.
fn nested_groups(depth: usize) -> Vec<u8> {
    let mut bytes = Vec::new();
    for _ in 0..depth {
        encoding::encode_key(99, WireType::StartGroup, &mut bytes);
    }
    for _ in 0..depth {
        encoding::encode_key(99, WireType::EndGroup, &mut bytes);
    }
    bytes
}

#[test]
fn nesting_beyond_the_recursion_limit_is_an_error() {
    let limit = DecodeContext::DEFAULT_RECURSION_LIMIT as usize;
    assert!(Shapes::decode(&nested_children(limit)[..]).is_ok());
    assert!(Inner::decode(&nested_groups(limit)[..]).is_ok());

    for depth in [limit + 1, 10_000] {
        for (shape, input) in [
            ("messages", nested_children(depth)),
            ("groups", nested_groups(depth)),
        ] {
            let error = Shapes::decode(&input[..]).unwrap_err();
            assert!(
                error.to_string().ends_with("recursion limit reached"),
                "{depth} {shape}: {error}"
            );
        }
    }
}
