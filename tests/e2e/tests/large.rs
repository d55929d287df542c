//! Items of hundreds of fields and members, whose per-field code the derives split into parts
//! of 128: every part encodes, decodes, measures, clears and prints its fields, in order, and
//! routes its tags, a oneof's too.

use velto::encoding::wire_type::WireType;
use velto::Message;

include!(concat!(env!("OUT_DIR"), "/large.rs"));

/// A message with a field set in the first, a middle and the last part.
fn large() -> Large {
    Large {
        f0: -1,
        f129: "middle".into(),
        f200: 7,
        f299: "last".into(),
        ..Large::default()
    }
}

#[test]
fn every_part_round_trips_and_measures_its_fields() {
    let value = large();
    let bytes = value.encode_to_vec();
    assert_eq!(bytes.len(), value.encoded_len());
    let back = Large::decode(&bytes[..]).unwrap();
    assert!(back == value);
    assert!(back.unknown.is_empty());
    // In tag order: the field of tag 1 first, that of tag 300 last.
    assert_eq!(bytes[0], 0x08);
    assert_eq!(
        &bytes[bytes.len() - 7..],
        [0xe2, 0x12, 4, b'l', b'a', b's', b't']
    );
}

#[test]
fn tags_beyond_the_parts_are_kept_and_errors_name_the_field() {
    // Field 400 is none of the struct's; field 201 (f200) holds a truncated varint.
    let kept = Large::decode(&[0x80, 0x19, 0x05][..]).unwrap();
    assert_eq!(kept.unknown.len(), 1);
    let error = Large::decode(&[0xc8, 0x0c, 0x80][..]).unwrap_err();
    assert!(
        error
            .to_string()
            .starts_with("failed to decode message: Large.f200: "),
        "{error}"
    );
}

#[test]
fn clear_and_debug_cover_every_part() {
    let mut value = large();
    let printed = format!("{value:?}");
    assert!(
        printed.starts_with("Large { f0: -1, f1: \"\", "),
        "{printed}"
    );
    assert!(
        printed.contains(", f129: \"middle\", f130: 0, "),
        "{printed}"
    );
    assert!(
        printed.ends_with(", f298: 0, f299: \"last\" }"),
        "{printed}"
    );
    value.clear();
    assert!(value == Large::default());
}

#[test]
fn a_large_oneof_routes_each_part_of_its_tags() {
    for member in [
        Member::V0(1),
        Member::V127(2),
        Member::V128(3),
        Member::V199(4),
    ] {
        let holder = Holder {
            member: Some(member),
        };
        let bytes = holder.encode_to_vec();
        assert!(Holder::decode(&bytes[..]).unwrap() == holder);
    }
    // Tag 500 lies between the two runs of tags: no member takes it.
    assert!(Holder::decode(&[0xa0, 0x1f, 0x01][..])
        .unwrap()
        .member
        .is_none());
    let mut field = None;
    let error = Member::merge(
        &mut field,
        500,
        WireType::Varint,
        &mut &[1][..],
        Default::default(),
    )
    .unwrap_err();
    assert_eq!(
        error.to_string(),
        "failed to decode message: invalid Member tag: 500"
    );
}
