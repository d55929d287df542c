//! Malformed input on scalar fields: a `DecodeError` that names the message and the field,
//! never a panic.

use velto::Message;

use crate::messages::{Defaults, Scalars};
use crate::values::maximums;

#[test]
fn malformed_values_are_errors_naming_the_field() {
    let cases: &[(&str, &[u8], &str)] = &[
        (
            "truncated double",
            &[0x09, 0x00, 0x00, 0x00],
            "Scalars.double: buffer underflow: fewer than 8 bytes left for a fixed-width value",
        ),
        (
            "truncated fixed32",
            &[0x4d, 0x01],
            "Scalars.fixed32: buffer underflow: fewer than 4 bytes left for a fixed-width value",
        ),
        (
            "truncated varint",
            &[0x38, 0xff, 0xff],
            "Scalars.sint32: invalid varint: input ends inside it",
        ),
        (
            "string longer than the input",
            &[0x72, 0x03, b'a'],
            "Scalars.string: length prefix 3 exceeds the 1 remaining bytes",
        ),
        (
            "string that is not UTF-8",
            &[0x72, 0x02, 0xc3, 0x28],
            "Scalars.string: invalid string value: data is not UTF-8 encoded",
        ),
        (
            "repeated string that is not UTF-8",
            &[0xb2, 0x03, 0x01, 0xff],
            "Scalars.rep_string: invalid string value: data is not UTF-8 encoded",
        ),
        (
            "varint field sent as a fixed-width value",
            &[0x1d, 0x00, 0x00, 0x00, 0x00],
            "Scalars.int32: invalid wire type: ThirtyTwoBit (expected Varint)",
        ),
        (
            "optional field with the wrong wire type",
            &[0xa8, 0x01, 0x00],
            "Scalars.opt_double: invalid wire type: Varint (expected SixtyFourBit)",
        ),
        (
            "string sent as a varint",
            &[0x70, 0x01],
            "Scalars.string: invalid wire type: Varint (expected LengthDelimited)",
        ),
        (
            "packed run that ends inside a value",
            &[0x8a, 0x03, 0x03, 0x00, 0x00, 0x00, 0x08, 0x01],
            "Scalars.rep_fixed32: a value runs past the end of its enclosing length-delimited field",
        ),
        (
            "packed run longer than the input",
            &[0xda, 0x02, 0x09, 0x01],
            "Scalars.rep_int32: length prefix 9 exceeds the 1 remaining bytes",
        ),
    ];
    for (name, bytes, expected) in cases {
        let error = Scalars::decode(*bytes).expect_err(name);
        assert_eq!(
            error.to_string(),
            format!("failed to decode message: {expected}"),
            "{name}"
        );
    }
    let error = Defaults::decode(&[0x72, 0x01, 0x80][..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        "failed to decode message: Defaults.req_string: invalid string value: data is not UTF-8 \
         encoded"
    );
}

#[test]
fn every_truncation_of_a_valid_encoding_decodes_or_fails_cleanly() {
    let bytes = maximums().encode_to_vec();
    for end in 0..bytes.len() {
        let _ = Scalars::decode(&bytes[..end]);
    }
    let mut flipped = bytes.clone();
    for i in 0..flipped.len() {
        flipped[i] ^= 0x80;
        let _ = Scalars::decode(&flipped[..]);
        flipped[i] ^= 0x80;
    }
}
