//! Whole messages through encode and decode, and the merge rules of the encoding.

use std::collections::BTreeMap;

use velto::encoding::{self, wire_type::WireType, DecodeContext};
use velto::Message;

use crate::shapes::{full, Inner, Shapes};

/// The bytes of `field` (a key and what follows it) appended to `buf`.
fn field(buf: &mut Vec<u8>, tag: u32, wire_type: WireType, payload: &[u8]) {
    encoding::encode_key(tag, wire_type, buf);
    if wire_type == WireType::LengthDelimited {
        encoding::encode_varint(payload.len() as u64, buf);
    }
    buf.extend_from_slice(payload);
}

#[test]
fn every_field_shape_round_trips() {
    let message = full();
    let bytes = message.encode_to_vec();
    assert_eq!(bytes.len(), message.encoded_len());
    assert_eq!(Shapes::decode(&bytes[..]).unwrap(), message);

    // Encoding into a caller's buffer writes the same bytes.
    let mut buf = Vec::new();
    message.encode(&mut buf).unwrap();
    assert_eq!(buf, bytes);

    // A `Bytes` field decoded from a `Bytes` input shares the input's storage.
    let shared = velto::bytes::Bytes::from(bytes);
    let decoded = Shapes::decode(shared.clone()).unwrap();
    assert_eq!(decoded, message);
    let field = decoded.f_shared.expect("f_shared is set");
    assert!(shared.as_ptr_range().contains(&field.as_ptr()));
}

#[test]
fn length_delimited_messages_follow_each_other_in_one_buffer() {
    let first = full();
    let second = Inner {
        number: Some(-5),
        label: Some("second".into()),
    };
    let mut buf = first.encode_length_delimited_to_vec();
    second.encode_length_delimited(&mut buf).unwrap();

    let mut input = &buf[..];
    assert_eq!(Shapes::decode_length_delimited(&mut input).unwrap(), first);
    assert_eq!(Inner::decode_length_delimited(&mut input).unwrap(), second);
    assert!(input.is_empty());
}

#[test]
fn encoding_into_a_short_buffer_fails_and_writes_nothing() {
    let message = full();
    let mut storage = [0u8; 16];
    let error = message.encode(&mut &mut storage[..]).unwrap_err();
    assert_eq!(error.required_capacity(), message.encoded_len());
    assert_eq!(error.remaining(), 16);
    assert_eq!(
        error.to_string(),
        format!(
            "failed to encode message: insufficient buffer capacity (required: {}, remaining: 16)",
            message.encoded_len()
        )
    );
    assert_eq!(storage, [0u8; 16]);

    let error = message
        .encode_length_delimited(&mut &mut storage[..])
        .unwrap_err();
    assert!(error.required_capacity() > message.encoded_len());
    assert_eq!(storage, [0u8; 16]);

    // Exactly enough room succeeds.
    let mut exact = vec![0u8; message.encoded_len()];
    message.encode(&mut &mut exact[..]).unwrap();
    assert_eq!(exact, message.encode_to_vec());
}

#[test]
fn later_occurrences_replace_scalars_extend_lists_and_merge_messages() {
    let mut buf = Vec::new();
    field(&mut buf, 3, WireType::Varint, &[0x01]);
    field(&mut buf, 14, WireType::LengthDelimited, b"first");
    field(&mut buf, 22, WireType::LengthDelimited, &[0x08, 0x01]); // inner.number = 1
    field(&mut buf, 3, WireType::Varint, &[0x02]);
    field(&mut buf, 14, WireType::LengthDelimited, b"second");
    field(&mut buf, 22, WireType::LengthDelimited, &[0x12, 0x01, b'x']); // inner.label = "x"
    field(&mut buf, 17, WireType::Varint, &[0x05]);
    field(&mut buf, 17, WireType::LengthDelimited, &[0x06, 0x07]); // packed into an unpacked field
    field(&mut buf, 18, WireType::Varint, &[0x03]); // unpacked into a packed field: -2
    field(&mut buf, 18, WireType::LengthDelimited, &[0x04]); // 2
    field(
        &mut buf,
        24,
        WireType::StartGroup,
        &[0x08, 0x09, 0xc4, 0x01],
    ); // Grp { g: 9 }
    field(&mut buf, 24, WireType::StartGroup, &[0xc4, 0x01]); // an empty group keeps g

    let decoded = Shapes::decode(&buf[..]).unwrap();
    assert_eq!(decoded.f_int32, Some(2));
    assert_eq!(decoded.f_string.as_deref(), Some("second"));
    assert_eq!(
        decoded.inner,
        Some(Inner {
            number: Some(1),
            label: Some("x".into())
        })
    );
    assert_eq!(decoded.unpacked, [5, 6, 7]);
    assert_eq!(decoded.packed, [-2, 2]);
    assert_eq!(decoded.grp.and_then(|grp| grp.g), Some(9));

    // `merge` adds to an existing message in the same way.
    let mut message = Shapes {
        f_int32: Some(7),
        unpacked: vec![1],
        ..Shapes::default()
    };
    message.merge(&[0x88, 0x01, 0x02][..]).unwrap(); // field 17 = 2
    assert_eq!((message.f_int32, message.unpacked), (Some(7), vec![1, 2]));
}

#[test]
fn unknown_fields_of_every_wire_type_are_skipped() {
    let mut nested_group = Vec::new();
    field(&mut nested_group, 1, WireType::Varint, &[0x01]);
    field(
        &mut nested_group,
        2,
        WireType::StartGroup,
        &[0x08, 0x02, 0x14],
    ); // group 2 closes
    field(&mut nested_group, 3, WireType::LengthDelimited, b"text");

    let mut buf = Vec::new();
    field(
        &mut buf,
        10,
        WireType::Varint,
        &[0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01],
    );
    field(
        &mut buf,
        11,
        WireType::SixtyFourBit,
        &[1, 2, 3, 4, 5, 6, 7, 8],
    );
    field(&mut buf, 1, WireType::Varint, &[0x05]);
    field(&mut buf, 12, WireType::LengthDelimited, &[0x08, 0x96, 0x01]);
    field(&mut buf, 13, WireType::StartGroup, &nested_group);
    encoding::encode_key(13, WireType::EndGroup, &mut buf);
    field(&mut buf, 14, WireType::ThirtyTwoBit, &[1, 2, 3, 4]);
    field(&mut buf, 2, WireType::LengthDelimited, b"kept");

    let decoded = Inner::decode(&buf[..]).unwrap();
    assert_eq!(
        decoded,
        Inner {
            number: Some(5),
            label: Some("kept".into())
        }
    );
}

#[test]
fn map_entries_missing_key_or_value_take_defaults() {
    let mut buf = Vec::new();
    field(&mut buf, 26, WireType::LengthDelimited, &[0x10, 0x07]); // no key: "" => 7
    field(&mut buf, 26, WireType::LengthDelimited, &[0x0a, 0x01, b'k']); // no value: "k" => 0
    field(
        &mut buf,
        26,
        WireType::LengthDelimited,
        &[0x0a, 0x01, b'k', 0x10, 0x03, 0x18, 0x09],
    ); // unknown field 3
    field(&mut buf, 27, WireType::LengthDelimited, &[0x08, 0x02]); // 2 => Inner::default()
    let decoded = Shapes::decode(&buf[..]).unwrap();
    assert_eq!(decoded.counts.len(), 2);
    assert_eq!(decoded.counts[""], 7);
    assert_eq!(
        decoded.counts["k"], 3,
        "a later entry with the same key replaces the earlier"
    );
    assert_eq!(decoded.by_id, BTreeMap::from([(2, Inner::default())]));

    // With a default of its own, an entry without a value takes that default.
    let mut colors = BTreeMap::new();
    let entry = [0x02, 0x08, 0x04]; // key 4, no value
    encoding::btree_map::merge_with_default(
        encoding::uint32::merge,
        encoding::int32::merge,
        2,
        &mut colors,
        &mut &entry[..],
        DecodeContext::default(),
    )
    .unwrap();
    assert_eq!(colors, BTreeMap::from([(4u32, 2)]));
}

#[test]
fn boxed_recursive_messages_nest_to_the_recursion_limit() {
    let mut message = Shapes::default();
    for depth in 0..DecodeContext::DEFAULT_RECURSION_LIMIT {
        message = Shapes {
            f_uint32: Some(depth),
            child: Some(Box::new(message)),
            ..Shapes::default()
        };
    }
    let bytes = message.encode_to_vec();
    assert_eq!(Shapes::decode(&bytes[..]).unwrap(), message);

    // The caller can lower the limit.
    let error = Shapes::decode_with_context(&bytes[..], DecodeContext::with_recursion_limit(99))
        .unwrap_err();
    assert!(
        error.to_string().ends_with("recursion limit reached"),
        "{error}"
    );
}

#[test]
fn decode_errors_name_the_field_path_outermost_first() {
    // Shapes.inner (field 22) arriving as a varint.
    let error = Shapes::decode(&[0xb0, 0x01, 0x00][..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        "failed to decode message: Shapes.inner: invalid wire type: Varint (expected LengthDelimited)"
    );

    // Shapes.child.inner.number arriving length-delimited.
    let inner = [0xb2, 0x01, 0x02, 0x0a, 0x00];
    let mut buf = vec![0xf2, 0x01, inner.len() as u8];
    buf.extend_from_slice(&inner);
    let error = Shapes::decode(&buf[..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        "failed to decode message: Shapes.child: Shapes.inner: Inner.number: \
         invalid wire type: LengthDelimited (expected Varint)"
    );
}

#[test]
fn clear_resets_boxed_and_plain_messages() {
    let mut boxed = Box::new(full());
    boxed.clear();
    assert_eq!(*boxed, Shapes::default());
    assert_eq!(boxed.encoded_len(), 0);
}
