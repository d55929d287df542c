//! Encoding and decoding back: extreme values of every type in every label, which plain fields
//! are written, both repeated layouts, and the last value of a singular field.

use velto::encoding;
use velto::Message;

use crate::messages::{PlainDefaults, Scalars};
use crate::values::{maximums, minimums, shape, NAN_BITS_32, NAN_BITS_64};

#[test]
fn extreme_values_of_every_type_and_label_round_trip() {
    for value in [minimums(), maximums()] {
        let bytes = value.encode_to_vec();
        assert_eq!(bytes.len(), value.encoded_len());
        let decoded = Scalars::decode(&bytes[..]).unwrap();
        assert_eq!(shape(&decoded), shape(&value));
        assert_eq!(decoded.encode_to_vec(), bytes);
    }
    let decoded = Scalars::decode(&maximums().encode_to_vec()[..]).unwrap();
    assert_eq!(decoded.double.to_bits(), NAN_BITS_64);
    assert_eq!(decoded.float.to_bits(), NAN_BITS_32);
    let decoded = Scalars::decode(&minimums().encode_to_vec()[..]).unwrap();
    assert!(decoded.double.is_sign_negative() && decoded.double == 0.0);
}

#[test]
fn plain_fields_are_written_unless_they_hold_their_default_bits() {
    assert!(Scalars::default().encode_to_vec().is_empty());
    assert!(PlainDefaults::default().encode_to_vec().is_empty());

    let negative_zero = Scalars {
        double: -0.0,
        float: -0.0,
        ..Scalars::default()
    };
    // Two keys of one byte, eight and four bytes of payload.
    assert_eq!(negative_zero.encoded_len(), 14);
    let decoded = Scalars::decode(&negative_zero.encode_to_vec()[..]).unwrap();
    assert!(decoded.double.is_sign_negative() && decoded.float.is_sign_negative());

    // A NaN default equals itself by bits; another NaN, and zero, differ from it.
    let other_nan = PlainDefaults {
        nan: f32::from_bits(NAN_BITS_32),
        double: 0.0,
        ..PlainDefaults::default()
    };
    let decoded = PlainDefaults::decode(&other_nan.encode_to_vec()[..]).unwrap();
    assert_eq!(decoded.nan.to_bits(), NAN_BITS_32);
    assert_eq!(decoded.double, 0.0);
    assert_eq!(other_nan.encoded_len(), 5 + 9);
}

#[test]
fn optional_and_required_fields_are_written_at_zero() {
    let zero = Scalars {
        opt_int32: Some(0),
        opt_string: Some(String::new()),
        ..Scalars::default()
    };
    let decoded = Scalars::decode(&zero.encode_to_vec()[..]).unwrap();
    assert_eq!(decoded.opt_int32, Some(0));
    assert_eq!(decoded.opt_string.as_deref(), Some(""));
    assert_eq!(decoded.opt_uint32, None);
}

#[test]
fn repeated_fields_read_the_packed_and_the_unpacked_layout() {
    let values = [1i32, -1, i32::MAX];
    let mut bytes = Vec::new();
    // `rep_int32` (tag 43) is packed and `unp_int32` (tag 63) is not: each is sent the other's
    // layout, and `rep_int32` also a second run, which appends.
    encoding::int32::encode_repeated(43, &values, &mut bytes);
    encoding::int32::encode_packed(63, &values, &mut bytes);
    encoding::int32::encode_packed(43, &[5], &mut bytes);
    encoding::string::encode_repeated(54, &["a".to_string(), "b".to_string()], &mut bytes);
    let decoded = Scalars::decode(&bytes[..]).unwrap();
    assert_eq!(decoded.rep_int32, [1, -1, i32::MAX, 5]);
    assert_eq!(decoded.unp_int32, values);
    assert_eq!(decoded.rep_string, ["a", "b"]);

    // Written back, the packed field is one run and the unpacked one a key per value.
    let mut expected = Vec::new();
    encoding::int32::encode_packed(43, &decoded.rep_int32, &mut expected);
    encoding::string::encode_repeated(54, &decoded.rep_string, &mut expected);
    encoding::int32::encode_repeated(63, &decoded.unp_int32, &mut expected);
    assert_eq!(decoded.encode_to_vec(), expected);
}

#[test]
fn the_last_value_of_a_singular_field_wins() {
    let mut bytes = Vec::new();
    encoding::sint64::encode(8, &-1, &mut bytes);
    encoding::string::encode(14, &"first".to_string(), &mut bytes);
    encoding::uint32::encode(25, &7, &mut bytes);
    encoding::sint64::encode(8, &i64::MAX, &mut bytes);
    encoding::string::encode(14, &"second".to_string(), &mut bytes);
    encoding::uint32::encode(25, &0, &mut bytes);
    let decoded = Scalars::decode(&bytes[..]).unwrap();
    assert_eq!(decoded.sint64, i64::MAX);
    assert_eq!(decoded.string, "second");
    assert_eq!(decoded.opt_uint32, Some(0));

    let mut merged = Scalars {
        int32: 9,
        rep_bool: vec![true],
        ..Scalars::default()
    };
    let mut more = Vec::new();
    encoding::bool::encode_packed(53, &[false], &mut more);
    merged.merge(&more[..]).unwrap();
    assert_eq!((merged.int32, merged.rep_bool), (9, vec![true, false]));
}
