//! Closed enumeration fields, maps and oneof members: in a message that keeps its unknown
//! fields, a number that the enumeration does not name goes to the unknown fields and is
//! written again after the known fields, as libprotobuf does; without unknown fields the field
//! holds the number, as before.

use std::collections::{BTreeMap, HashMap};

use velto::{Message, UnknownFields};

#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Shade {
    Dark = 0,
    Light = 1,
    Neon = 5,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Paint {
    #[velto(enumeration = "Shade", optional, closed, tag = "1")]
    pub optional: Option<i32>,
    #[velto(enumeration = "Shade", closed, tag = "2")]
    pub plain: i32,
    #[velto(enumeration = "Shade", repeated, closed, tag = "3")]
    pub packed: Vec<i32>,
    #[velto(enumeration = "Shade", repeated, packed = "false", closed, tag = "4")]
    pub expanded: Vec<i32>,
    #[velto(enumeration = "Shade", required, closed, tag = "5")]
    pub required: i32,
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Palette {
    #[velto(btree_map = "int32, enumeration(Shade)", closed, tag = "1")]
    pub ordered: BTreeMap<i32, i32>,
    #[velto(map = "string, enumeration(Shade)", closed, tag = "2")]
    pub named: HashMap<String, i32>,
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
}

#[derive(Clone, PartialEq, velto::Oneof)]
#[velto(tag_list)]
pub enum Choice {
    #[velto(enumeration = "Shade", closed, tag = "1")]
    Shade(i32),
    #[velto(string, tag = "2")]
    Name(String),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Pick {
    #[velto(oneof = "Choice", tags = "1, 2")]
    pub choice: Option<Choice>,
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
}

/// The same fields in a message that keeps no unknown fields.
#[derive(Clone, PartialEq, velto::Message)]
pub struct PaintWithoutUnknown {
    #[velto(enumeration = "Shade", optional, closed, tag = "1")]
    pub optional: Option<i32>,
    #[velto(enumeration = "Shade", repeated, closed, tag = "3")]
    pub packed: Vec<i32>,
}

#[test]
fn unknown_numbers_of_every_kind_go_to_the_unknown_fields_in_arrival_order() {
    let input = [
        0x08, 0x07, // optional = 7, unknown
        0x10, 0x05, // plain = Neon
        0x1a, 0x03, 0x01, 0x09, 0x00, // packed [Light, 9, Dark]
        0x20, 0x02, 0x20, 0x01, // expanded 2 (unknown), Light
        0x28, 0x7f, // required = 127, unknown
    ];
    let paint = Paint::decode(&input[..]).unwrap();
    assert_eq!(paint.optional, None);
    assert_eq!(paint.plain, Shade::Neon as i32);
    assert_eq!(paint.packed, [1, 0]);
    assert_eq!(paint.expanded, [1]);
    assert_eq!(paint.required, 0);
    let kept: Vec<(u32, &[u8])> = paint
        .unknown
        .iter()
        .map(|(tag, _, bytes)| (tag, bytes))
        .collect();
    let expected: [(u32, &[u8]); 4] = [
        (1, &[0x08, 0x07]),
        (3, &[0x18, 0x09]),
        (4, &[0x20, 0x02]),
        (5, &[0x28, 0x7f]),
    ];
    assert_eq!(kept, expected);
    // Known fields first, then the unknown ones as they arrived, as libprotobuf writes them.
    assert_eq!(
        paint.encode_to_vec(),
        [
            0x10, 0x05, 0x1a, 0x02, 0x01, 0x00, 0x20, 0x01, 0x28, 0x00, // known
            0x08, 0x07, 0x18, 0x09, 0x20, 0x02, 0x28, 0x7f, // unknown
        ]
    );
}

#[test]
fn a_named_number_replaces_the_value_and_an_unknown_one_leaves_it() {
    let paint = Paint::decode(&[0x08, 0x01, 0x08, 0x63, 0x10, 0x05, 0x10, 0x63][..]).unwrap();
    assert_eq!(paint.optional, Some(Shade::Light as i32));
    assert_eq!(paint.plain, Shade::Neon as i32);
    assert_eq!(paint.unknown.len(), 2);
}

#[test]
fn a_negative_unknown_number_is_kept_in_ten_bytes() {
    let minus_one = [
        0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01,
    ];
    let paint = Paint::decode(&minus_one[..]).unwrap();
    assert_eq!(paint.optional, None);
    assert_eq!(paint.unknown.iter().next().unwrap().2, minus_one);
    // The tail of the re-encoding is the number, unchanged.
    assert!(paint.encode_to_vec().ends_with(&minus_one));
}

#[test]
fn malformed_input_is_still_an_error() {
    for input in [&[0x08][..], &[0x1a, 0x02, 0x01], &[0x0a, 0x00]] {
        assert!(Paint::decode(input).is_err(), "{input:x?}");
    }
}

#[test]
fn a_map_entry_whose_value_is_not_named_is_kept_whole() {
    let input = [
        0x0a, 0x04, 0x08, 0x01, 0x10, 0x05, // ordered {1: Neon}
        0x0a, 0x04, 0x08, 0x02, 0x10, 0x09, // ordered {2: 9}, unknown
        0x12, 0x05, 0x0a, 0x01, b'x', 0x10, 0x08, // named {"x": 8}, unknown
        0x12, 0x03, 0x0a, 0x01, b'y', // named {"y"}, the default value
    ];
    let palette = Palette::decode(&input[..]).unwrap();
    assert_eq!(palette.ordered, BTreeMap::from([(1, Shade::Neon as i32)]));
    assert_eq!(palette.named, HashMap::from([("y".to_owned(), 0)]));
    let kept: Vec<&[u8]> = palette.unknown.iter().map(|(_, _, bytes)| bytes).collect();
    assert_eq!(kept, [&input[6..12], &input[12..19]]);
    assert!(palette.encode_to_vec().ends_with(&input[6..19]));
    // A malformed entry is an error and keeps nothing.
    assert!(Palette::decode(&[0x0a, 0x02, 0x10][..]).is_err());
}

#[test]
fn a_oneof_member_with_an_unnamed_number_leaves_the_oneof_as_it_was() {
    // name "a", then shade 9 (unknown): the oneof keeps the name.
    let pick = Pick::decode(&[0x12, 0x01, b'a', 0x08, 0x09][..]).unwrap();
    assert_eq!(pick.choice, Some(Choice::Name("a".to_owned())));
    assert_eq!(pick.unknown.iter().next().unwrap().2, [0x08, 0x09]);
    assert_eq!(pick.encode_to_vec(), [0x12, 0x01, b'a', 0x08, 0x09]);
    // A named number replaces the member that was set.
    let pick = Pick::decode(&[0x12, 0x01, b'a', 0x08, 0x05][..]).unwrap();
    assert_eq!(pick.choice, Some(Choice::Shade(Shade::Neon as i32)));
    assert!(pick.unknown.is_empty());
    assert!(Pick::decode(&[0x08][..]).is_err());
}

#[test]
fn without_unknown_fields_the_field_holds_the_number() {
    let message = PaintWithoutUnknown::decode(&[0x08, 0x07, 0x1a, 0x02, 0x09, 0x01][..]).unwrap();
    assert_eq!(message.optional, Some(7));
    assert_eq!(message.packed, [9, 1]);
}
