//! The codecs against byte sequences taken from the public encoding rules.

use velto::bytes::Bytes;
use velto::encoding::{self, wire_type::WireType, DecodeContext};
use velto::{DecodeError, Message};

use crate::shapes::Inner;

/// Checks that `encode` writes exactly `expected`, that `encoded_len` agrees, and that
/// `merge` reads `value` back from the bytes after the key.
fn check<'a, T: PartialEq + std::fmt::Debug + Default>(
    name: &str,
    value: T,
    expected: &'a [u8],
    encode: impl Fn(&T, &mut Vec<u8>),
    encoded_len: impl Fn(&T) -> usize,
    merge: impl Fn(WireType, &mut T, &mut &'a [u8], DecodeContext) -> Result<(), DecodeError>,
) {
    let mut buf = Vec::new();
    encode(&value, &mut buf);
    assert_eq!(buf, expected, "{name}: encoding of {value:?}");
    assert_eq!(
        encoded_len(&value),
        expected.len(),
        "{name}: encoded_len of {value:?}"
    );

    let mut input = expected;
    let (_, wire_type) = encoding::decode_key(&mut input).unwrap();
    let mut decoded = T::default();
    merge(
        wire_type,
        &mut decoded,
        &mut input,
        DecodeContext::default(),
    )
    .unwrap();
    assert_eq!(decoded, value, "{name}: decoding of {expected:02x?}");
    assert!(input.is_empty(), "{name}: bytes left over");
}

macro_rules! scalar_cases {
    ($($module:ident($tag:expr, $value:expr) => [$($byte:expr),*];)*) => {
        $(check(
            concat!(stringify!($module), "(", stringify!($tag), ", ", stringify!($value), ")"),
            $value,
            &[$($byte),*],
            |value, buf| encoding::$module::encode($tag, value, buf),
            |value| encoding::$module::encoded_len($tag, value),
            encoding::$module::merge,
        );)*
    };
}

#[test]
fn scalars_match_the_encoding_rules() {
    scalar_cases! {
        int32(1, 150) => [0x08, 0x96, 0x01];
        uint32(1, 16_383) => [0x08, 0xff, 0x7f];
        uint32(1, 16_384) => [0x08, 0x80, 0x80, 0x01];
        uint32(1, 2_097_151) => [0x08, 0xff, 0xff, 0x7f];
        uint32(1, 2_097_152) => [0x08, 0x80, 0x80, 0x80, 0x01];
        int32(1, -1) => [0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01];
        int32(1, i32::MIN) => [0x08, 0x80, 0x80, 0x80, 0x80, 0xf8, 0xff, 0xff, 0xff, 0xff, 0x01];
        int64(1, -1) => [0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01];
        uint32(1, 0) => [0x08, 0x00];
        uint32(1, u32::MAX) => [0x08, 0xff, 0xff, 0xff, 0xff, 0x0f];
        uint64(1, u64::MAX) => [0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01];
        sint32(1, -1) => [0x08, 0x01];
        sint32(1, 1) => [0x08, 0x02];
        sint32(1, -2) => [0x08, 0x03];
        sint32(1, i32::MIN) => [0x08, 0xff, 0xff, 0xff, 0xff, 0x0f];
        sint64(1, i64::MAX) => [0x08, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01];
        sint64(1, i64::MIN) => [0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01];
        bool(1, true) => [0x08, 0x01];
        fixed32(2, 1) => [0x15, 0x01, 0x00, 0x00, 0x00];
        fixed64(2, 1) => [0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00];
        sfixed32(2, -2) => [0x15, 0xfe, 0xff, 0xff, 0xff];
        sfixed64(2, -2) => [0x11, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff];
        float(3, 1.0) => [0x1d, 0x00, 0x00, 0x80, 0x3f];
        double(3, 1.0) => [0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f];
        string(2, "testing".to_string()) => [0x12, 0x07, b't', b'e', b's', b't', b'i', b'n', b'g'];
        bytes(2, vec![1u8, 2, 3]) => [0x12, 0x03, 0x01, 0x02, 0x03];
        bytes(2, Bytes::from_static(&[1, 2, 3])) => [0x12, 0x03, 0x01, 0x02, 0x03];
        int32(16, 1) => [0x80, 0x01, 0x01];
        int32(536_870_911, 1) => [0xf8, 0xff, 0xff, 0xff, 0x0f, 0x01];
        int32(536_870_911, 2_097_151) => [0xf8, 0xff, 0xff, 0xff, 0x0f, 0xff, 0xff, 0x7f];
    }
}

#[test]
fn length_prefixes_take_one_more_byte_past_each_seven_bits() {
    for (len, prefix) in [(0, 1), (1, 1), (127, 1), (128, 2), (16_383, 2), (16_384, 3)] {
        let value = vec![7u8; len];
        let mut buf = Vec::new();
        encoding::bytes::encode(2, &value, &mut buf);
        assert_eq!(buf.len(), 1 + prefix + len, "bytes of {len}");
        assert_eq!(
            encoding::bytes::encoded_len(2, &value),
            buf.len(),
            "length of {len}"
        );
        let text = "x".repeat(len);
        assert_eq!(
            encoding::string::encoded_len(2, &text),
            buf.len(),
            "text of {len}"
        );
    }
}

#[test]
fn varints_and_keys_match_the_encoding_rules() {
    let varints: &[(u64, &[u8])] = &[
        (0, &[0x00]),
        (1, &[0x01]),
        (127, &[0x7f]),
        (128, &[0x80, 0x01]),
        (150, &[0x96, 0x01]),
        (300, &[0xac, 0x02]),
        (16_383, &[0xff, 0x7f]),
        (16_384, &[0x80, 0x80, 0x01]),
        (2_097_151, &[0xff, 0xff, 0x7f]),
        (2_097_152, &[0x80, 0x80, 0x80, 0x01]),
        (
            1 << 56,
            &[0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01],
        ),
        (
            1 << 63,
            &[0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01],
        ),
        (
            u64::MAX,
            &[0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01],
        ),
    ];
    for &(value, bytes) in varints {
        let mut buf = Vec::new();
        encoding::encode_varint(value, &mut buf);
        assert_eq!(buf, bytes, "varint {value}");
        assert_eq!(
            encoding::encoded_len_varint(value),
            bytes.len(),
            "length of varint {value}"
        );
        assert_eq!(encoding::decode_varint(&mut &bytes[..]).unwrap(), value);
        // Followed by other bytes, as inside a message, it is read from a window of ten.
        let followed = [bytes, &[0xff; 10]].concat();
        let mut rest = &followed[..];
        assert_eq!(encoding::decode_varint(&mut rest).unwrap(), value);
        assert_eq!(rest.len(), 10, "bytes left after varint {value}");
    }

    let keys: &[(u32, WireType, &[u8])] = &[
        (1, WireType::Varint, &[0x08]),
        (2, WireType::LengthDelimited, &[0x12]),
        (3, WireType::StartGroup, &[0x1b]),
        (3, WireType::EndGroup, &[0x1c]),
        (4, WireType::ThirtyTwoBit, &[0x25]),
        (5, WireType::SixtyFourBit, &[0x29]),
        (15, WireType::Varint, &[0x78]),
        (16, WireType::Varint, &[0x80, 0x01]),
        (
            536_870_911,
            WireType::LengthDelimited,
            &[0xfa, 0xff, 0xff, 0xff, 0x0f],
        ),
    ];
    for &(tag, wire_type, bytes) in keys {
        let mut buf = Vec::new();
        encoding::encode_key(tag, wire_type, &mut buf);
        assert_eq!(buf, bytes, "key of field {tag} {wire_type:?}");
        assert_eq!(
            encoding::key_len(tag),
            bytes.len(),
            "key length of field {tag}"
        );
        assert_eq!(
            encoding::decode_key(&mut &bytes[..]).unwrap(),
            (tag, wire_type)
        );
    }
}

#[test]
fn packed_field_matches_the_encoding_rules_and_reads_both_layouts() {
    let values = vec![3, 270, 86942];
    let packed = [0x22, 0x06, 0x03, 0x8e, 0x02, 0x9e, 0xa7, 0x05];
    let mut buf = Vec::new();
    encoding::int32::encode_packed(4, &values, &mut buf);
    assert_eq!(buf, packed);
    assert_eq!(
        encoding::int32::encoded_len_packed(4, &values),
        packed.len()
    );

    let unpacked = [0x20, 0x03, 0x20, 0x8e, 0x02, 0x20, 0x9e, 0xa7, 0x05];
    let mut buf = Vec::new();
    encoding::int32::encode_repeated(4, &values, &mut buf);
    assert_eq!(buf, unpacked);
    assert_eq!(
        encoding::int32::encoded_len_repeated(4, &values),
        unpacked.len()
    );

    for input in [&packed[..], &unpacked[..]] {
        let mut input = input;
        let mut decoded = Vec::new();
        while !input.is_empty() {
            let (tag, wire_type) = encoding::decode_key(&mut input).unwrap();
            assert_eq!(tag, 4);
            encoding::int32::merge_repeated(
                wire_type,
                &mut decoded,
                &mut input,
                DecodeContext::default(),
            )
            .unwrap();
        }
        assert_eq!(decoded, values);
    }

    // An empty packed list is not written at all.
    let mut buf = Vec::new();
    encoding::int32::encode_packed(4, &[], &mut buf);
    assert!(buf.is_empty());
    assert_eq!(encoding::int32::encoded_len_packed(4, &[]), 0);
}

/// A packed run of `payload` as field 4: key, length, payload.
fn packed_run(payload: &[u8]) -> Vec<u8> {
    let mut run = vec![0x22];
    encoding::encode_varint(payload.len() as u64, &mut run);
    run.extend_from_slice(payload);
    run
}

#[test]
fn long_packed_runs_of_mixed_widths_match_the_encoding_rules_in_one_buffer_or_several() {
    // Values of every varint width, in runs longer than the encoder's blocks.
    let values: Vec<i64> = (0..300)
        .map(|i: i64| match i % 4 {
            0 => i,
            1 => -i,
            2 => i << 40,
            _ => i64::MIN + i,
        })
        .collect();
    let mut payload = Vec::new();
    for &value in &values {
        encoding::encode_varint(((value << 1) ^ (value >> 63)) as u64, &mut payload);
    }
    let expected = packed_run(&payload);
    let mut buf = Vec::new();
    encoding::sint64::encode_packed(4, &values, &mut buf);
    assert_eq!(buf, expected);
    assert_eq!(
        encoding::sint64::encoded_len_packed(4, &values),
        expected.len()
    );

    let doubles: Vec<f64> = (0..100).map(|i| f64::from(i) * -1.5).collect();
    let payload: Vec<u8> = doubles
        .iter()
        .flat_map(|value| value.to_le_bytes())
        .collect();
    let expected_doubles = packed_run(&payload);
    let mut buf = Vec::new();
    encoding::double::encode_packed(4, &doubles, &mut buf);
    assert_eq!(buf, expected_doubles);

    // Read back from one contiguous buffer and from the same bytes split in two chunks.
    for split in [expected.len(), 5, expected.len() / 2] {
        let (front, back) = expected.split_at(split);
        let mut input = velto::bytes::Buf::chain(front, back);
        let (_, wire_type) = encoding::decode_key(&mut input).unwrap();
        let mut decoded = Vec::new();
        encoding::sint64::merge_repeated(
            wire_type,
            &mut decoded,
            &mut input,
            DecodeContext::default(),
        )
        .unwrap();
        assert_eq!(decoded, values, "split at {split}");
    }
    let mut input = &expected_doubles[..];
    let (_, wire_type) = encoding::decode_key(&mut input).unwrap();
    let mut decoded = Vec::new();
    encoding::double::merge_repeated(
        wire_type,
        &mut decoded,
        &mut input,
        DecodeContext::default(),
    )
    .unwrap();
    assert_eq!(decoded, doubles);
}

#[test]
fn messages_groups_and_maps_match_the_encoding_rules() {
    let inner = Inner {
        number: Some(150),
        label: None,
    };
    assert_eq!(inner.encode_to_vec(), [0x08, 0x96, 0x01]);

    let mut buf = Vec::new();
    encoding::message::encode(3, &inner, &mut buf);
    assert_eq!(buf, [0x1a, 0x03, 0x08, 0x96, 0x01]);
    assert_eq!(encoding::message::encoded_len(3, &inner), buf.len());

    let mut buf = Vec::new();
    encoding::group::encode(3, &inner, &mut buf);
    assert_eq!(buf, [0x1b, 0x08, 0x96, 0x01, 0x1c]);
    assert_eq!(encoding::group::encoded_len(3, &inner), buf.len());

    // An entry message with the key as field 1 and the value as field 2.
    let map = std::collections::HashMap::from([("a".to_string(), 1)]);
    let mut buf = Vec::new();
    encoding::hash_map::encode(
        encoding::string::encode,
        encoding::string::encoded_len,
        encoding::int32::encode,
        encoding::int32::encoded_len,
        5,
        &map,
        &mut buf,
    );
    assert_eq!(buf, [0x2a, 0x05, 0x0a, 0x01, b'a', 0x10, 0x01]);
    let len = encoding::hash_map::encoded_len(
        encoding::string::encoded_len,
        encoding::int32::encoded_len,
        5,
        &map,
    );
    assert_eq!(len, buf.len());
}
