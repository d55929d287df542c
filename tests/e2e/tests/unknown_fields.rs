//! Structs that keep unknown fields, compiled by the real compiler: every wire type through a
//! struct that knows none of them, byte for byte; known fields first on output and unknown
//! ones in arrival order; merging, clearing, `Default` and `Debug`; malformed unknown fields;
//! and a oneof field's listed tag that no variant carries.

use velto::encoding::wire_type::WireType;
use velto::encoding::DecodeContext;
use velto::{Message, UnknownFields};

/// Knows no field at all.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Opaque {
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
}

/// Knows fields 2 and 5, and declares its unknown fields between them.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Partial {
    #[velto(int32, tag = "5")]
    pub count: i32,
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
    #[velto(string, tag = "2")]
    pub name: String,
}

/// Nests messages and groups that keep their own unknown fields.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Outer {
    #[velto(message, tag = "1")]
    pub inner: Option<Opaque>,
    #[velto(group, repeated, tag = "2")]
    pub entries: Vec<Opaque>,
}

#[derive(Clone, PartialEq, velto::Oneof)]
#[velto(tag_list)]
pub enum Choice {
    #[velto(string, tag = "3")]
    Text(String),
    #[velto(uint32, tag = "4")]
    Number(u32),
}

/// Keeps unknown fields beside a oneof.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Chooser {
    #[velto(oneof = "Choice", tags = "3, 4")]
    pub choice: Option<Choice>,
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
}

/// A positional struct: its unknown fields are the field `0`.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Tuple(
    #[velto(unknown_fields)] pub UnknownFields,
    #[velto(bool, tag = "1")] pub bool,
);

/// One field of each wire type, in forms only a raw copy reproduces: a padded varint, a
/// group whose inner key is padded, a group inside a group.
const VARINT: &[u8] = &[0x08, 0x96, 0x81, 0x80, 0x00]; // field 1: 150, padded
const FIXED32: &[u8] = &[0x1d, 1, 2, 3, 4]; // field 3
const FIXED64: &[u8] = &[0x21, 1, 2, 3, 4, 5, 6, 7, 8]; // field 4
const LENGTH_DELIMITED: &[u8] = &[0x32, 0x02, 0xc3, 0x28]; // field 6: not UTF-8, kept as is
const GROUP: &[u8] = &[0x3b, 0x88, 0x00, 0x01, 0x3c]; // group 7 holding field 1 with a padded key
const NESTED_GROUPS: &[u8] = &[0x43, 0x4b, 0x10, 0x02, 0x4c, 0x44]; // group 8 holding group 9

fn wire_types() -> Vec<&'static [u8]> {
    vec![
        VARINT,
        FIXED32,
        FIXED64,
        LENGTH_DELIMITED,
        GROUP,
        NESTED_GROUPS,
    ]
}

fn tags(unknown: &UnknownFields) -> Vec<u32> {
    unknown.iter().map(|(tag, _, _)| tag).collect()
}

#[test]
fn every_wire_type_round_trips_byte_for_byte_through_a_struct_that_knows_none() {
    let mut all = Vec::new();
    for field in wire_types() {
        let decoded = Opaque::decode(field).unwrap();
        assert_eq!(decoded.encode_to_vec(), field);
        assert_eq!(decoded.encoded_len(), field.len());
        all.extend_from_slice(field);
    }
    let decoded = Opaque::decode(&all[..]).unwrap();
    assert_eq!(decoded.encode_to_vec(), all);
    assert_eq!(tags(&decoded.unknown), [1, 3, 4, 6, 7, 8]);
    assert_eq!(
        decoded.unknown.iter().nth(4),
        Some((7, WireType::StartGroup, GROUP))
    );

    // Inside a nested message and inside groups the same bytes come back.
    let mut outer = vec![0x0a, all.len() as u8];
    outer.extend_from_slice(&all);
    for field in wire_types() {
        outer.push(0x13);
        outer.extend_from_slice(field);
        outer.push(0x14);
    }
    let decoded = Outer::decode(&outer[..]).unwrap();
    assert_eq!(decoded.entries.len(), 6);
    assert_eq!(decoded.encode_to_vec(), outer);
}

#[test]
fn known_fields_come_first_and_unknown_ones_follow_in_arrival_order() {
    let input = [
        &[0x48, 0x01][..],   // unknown 9
        &[0x28, 0x07],       // count = 7
        FIXED64,             // unknown 4
        &[0x12, 0x01, b'n'], // name = "n"
        &[0x0d, 0, 0, 0, 0], // unknown 1, fixed32
        &[0x28, 0x08],       // count = 8: the last one wins
    ]
    .concat();
    let decoded = Partial::decode(&input[..]).unwrap();
    assert_eq!((decoded.count, decoded.name.as_str()), (8, "n"));
    assert_eq!(tags(&decoded.unknown), [9, 4, 1]);
    let expected = [
        &[0x12, 0x01, b'n', 0x28, 0x08, 0x48, 0x01][..],
        FIXED64,
        &[0x0d, 0, 0, 0, 0],
    ]
    .concat();
    assert_eq!(decoded.encode_to_vec(), expected);
    assert_eq!(decoded.encoded_len(), expected.len());
}

#[test]
fn merging_appends_unknown_fields_and_clear_empties_them() {
    let mut value = Partial::decode(&[0x48, 0x01, 0x28, 0x01][..]).unwrap();
    value.merge(&[0x50, 0x02, 0x48, 0x03][..]).unwrap();
    assert_eq!(tags(&value.unknown), [9, 10, 9]);
    assert_eq!(
        value.encode_to_vec(),
        [0x28, 0x01, 0x48, 0x01, 0x50, 0x02, 0x48, 0x03]
    );

    value.clear();
    assert!(value.unknown.is_empty());
    assert!(value == Partial::default());
    assert!(value.encode_to_vec().is_empty());
}

#[test]
fn debug_shows_unknown_fields_only_when_there_are_some() {
    let mut value = Partial {
        count: 1,
        ..Partial::default()
    };
    assert_eq!(format!("{value:?}"), "Partial { count: 1, name: \"\" }");
    value.merge(&[0x48, 0x01, 0x3b, 0x3c][..]).unwrap();
    assert_eq!(
        format!("{value:?}"),
        "Partial { count: 1, unknown: [9: Varint, 7: StartGroup], name: \"\" }"
    );
    let tuple = Tuple::decode(&[0x08, 0x01, 0x10, 0x00][..]).unwrap();
    assert_eq!(format!("{tuple:?}"), "Tuple([2: Varint], true)");
    assert_eq!(format!("{:?}", Tuple::default()), "Tuple(false)");
}

#[test]
fn malformed_unknown_fields_are_decode_errors() {
    let deep = |depth: usize| [vec![0x0b; depth], vec![0x0c; depth]].concat();
    let cases: &[(&str, Vec<u8>, &str)] = &[
        (
            "truncated varint",
            vec![0x48, 0x80],
            "invalid varint: input ends inside it",
        ),
        (
            "truncated fixed64",
            vec![0x49, 1, 2],
            "buffer underflow: value is truncated",
        ),
        (
            "length beyond the input",
            vec![0x4a, 0x03, 0],
            "length prefix 3 exceeds the 1 remaining bytes",
        ),
        (
            "unterminated group",
            vec![0x4b, 0x08, 0x01],
            "unterminated group: input ends before the end-group key of field 9",
        ),
        (
            "wrong end group",
            vec![0x4b, 0x54],
            "end-group key of field 10 inside the group of field 9",
        ),
        (
            "end group alone",
            vec![0x4c],
            "end-group key of field 9 with no group open",
        ),
        (
            "groups past the limit",
            deep(101),
            "recursion limit reached",
        ),
    ];
    for (name, input, expected) in cases {
        let error = Partial::decode(&input[..])
            .err()
            .unwrap_or_else(|| panic!("{name} decoded"));
        assert_eq!(
            error.to_string(),
            format!("failed to decode message: {expected}"),
            "{name}"
        );
    }
    assert!(Opaque::decode(&deep(100)[..]).is_ok());
    let limited = DecodeContext::with_recursion_limit(2);
    assert!(Opaque::decode_with_context(&deep(3)[..], limited).is_err());
}

#[test]
fn tags_beside_a_oneofs_members_are_kept_as_unknown_fields() {
    let input = [0x48, 0x05, 0x1a, 0x01, b'x', 0x4a, 0x00];
    let decoded = Chooser::decode(&input[..]).unwrap();
    assert!(
        decoded.choice == Some(Choice::Text("x".into())),
        "{decoded:?}"
    );
    assert_eq!(tags(&decoded.unknown), [9, 9]);
    assert_eq!(
        decoded.encode_to_vec(),
        [0x1a, 0x01, b'x', 0x48, 0x05, 0x4a, 0x00]
    );
    assert_eq!(Choice::TAGS, [3, 4]);
}
