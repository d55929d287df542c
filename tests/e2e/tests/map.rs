//! Map fields compiled by the real compiler: every key type in both containers, values of
//! every kind, entries as other encoders write them, `Debug`, the enumeration accessors, and
//! agreement with protoc.

use std::collections::{BTreeMap, HashMap};

use velto::bytes::Bytes;
use velto::Message;

#[path = "map/interop.rs"]
mod interop;
mod support;

#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Color {
    Red = 0,
    Green = 1,
    Blue = 2,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Point {
    #[velto(sint32, tag = "1")]
    pub x: i32,
    #[velto(sint32, tag = "2")]
    pub y: i32,
}

/// One map per key type, each keyed differently and holding a different value type.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Keys {
    #[velto(map = "int32, string", tag = "1")]
    pub int32: HashMap<i32, String>,
    #[velto(btree_map = "int64, int64", tag = "2")]
    pub int64: BTreeMap<i64, i64>,
    #[velto(hash_map = "uint32, uint32", tag = "3")]
    pub uint32: HashMap<u32, u32>,
    #[velto(btree_map(uint64, uint64), tag = "4")]
    pub uint64: BTreeMap<u64, u64>,
    #[velto(map = "sint32, sint32", tag = "5")]
    pub sint32: HashMap<i32, i32>,
    #[velto(btree_map = "sint64, sint64", tag = "6")]
    pub sint64: BTreeMap<i64, i64>,
    #[velto(map = "fixed32, fixed32", tag = "7")]
    pub fixed32: HashMap<u32, u32>,
    #[velto(btree_map = "fixed64, fixed64", tag = "8")]
    pub fixed64: BTreeMap<u64, u64>,
    #[velto(map = "sfixed32, sfixed32", tag = "9")]
    pub sfixed32: HashMap<i32, i32>,
    #[velto(btree_map = "sfixed64, sfixed64", tag = "10")]
    pub sfixed64: BTreeMap<i64, i64>,
    #[velto(map = "bool, bool", tag = "11")]
    pub bool: HashMap<bool, bool>,
    #[velto(btree_map = "string, double", tag = "12")]
    pub string: BTreeMap<String, f64>,
}

/// Values of every kind but plain numbers, which `Keys` covers.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Values {
    #[velto(map = "string, bytes", tag = "1")]
    pub vec_bytes: HashMap<String, Vec<u8>>,
    #[velto(btree_map = "string, bytes", tag = "2")]
    pub shared_bytes: BTreeMap<String, Bytes>,
    #[velto(map = "string, enumeration(Color)", tag = "3")]
    pub colors: HashMap<String, i32>,
    #[velto(btree_map = "uint32, enumeration(Color)", tag = "4")]
    pub by_number: BTreeMap<u32, i32>,
    #[velto(map = "string, message", tag = "5")]
    pub points: HashMap<String, Point>,
    #[velto(btree_map = "int32, float", tag = "6")]
    pub floats: BTreeMap<i32, f32>,
    #[velto(map = "int32, enumeration(Color)", tag = "7")]
    pub r#type: HashMap<i32, i32>,
}

fn keys() -> Keys {
    Keys {
        int32: HashMap::from([
            (i32::MIN, "min".into()),
            (0, String::new()),
            (7, "ü".into()),
        ]),
        int64: BTreeMap::from([(i64::MIN, i64::MAX), (-1, 1)]),
        uint32: HashMap::from([(u32::MAX, 0), (1, u32::MAX)]),
        uint64: BTreeMap::from([(u64::MAX, u64::MAX), (0, 0)]),
        sint32: HashMap::from([(i32::MIN, i32::MAX), (-5, -5)]),
        sint64: BTreeMap::from([(i64::MIN, -1), (i64::MAX, 1)]),
        fixed32: HashMap::from([(u32::MAX, 1)]),
        fixed64: BTreeMap::from([(u64::MAX, 2)]),
        sfixed32: HashMap::from([(i32::MIN, -3)]),
        sfixed64: BTreeMap::from([(i64::MIN, -4)]),
        bool: HashMap::from([(true, false), (false, true)]),
        string: BTreeMap::from([(String::new(), -0.5), ("key".into(), f64::MAX)]),
    }
}

fn values() -> Values {
    Values {
        vec_bytes: HashMap::from([("a".into(), vec![0, 255]), ("empty".into(), vec![])]),
        shared_bytes: BTreeMap::from([("b".into(), Bytes::from_static(b"\x01\x02"))]),
        colors: HashMap::from([("sky".into(), Color::Blue as i32), ("odd".into(), 9)]),
        by_number: BTreeMap::from([(1, Color::Green as i32)]),
        points: HashMap::from([
            ("origin".into(), Point { x: 0, y: 0 }),
            ("p".into(), Point { x: -3, y: 4 }),
        ]),
        floats: BTreeMap::from([(1, 1.5), (2, f32::MIN_POSITIVE)]),
        r#type: HashMap::from([(3, Color::Red as i32)]),
    }
}

#[test]
fn every_key_type_and_value_kind_round_trips() {
    let keys = keys();
    let bytes = keys.encode_to_vec();
    assert_eq!(bytes.len(), keys.encoded_len());
    assert_eq!(Keys::decode(&bytes[..]).unwrap(), keys);

    let values = values();
    let bytes = values.encode_to_vec();
    assert_eq!(bytes.len(), values.encoded_len());
    assert_eq!(Values::decode(&bytes[..]).unwrap(), values);
}

#[test]
fn entries_missing_a_key_or_value_take_the_defaults() {
    let bytes = [
        0x1a, 0x02, 0x10, 0x02, // colors: value Blue, no key
        0x1a, 0x03, 0x0a, 0x01, b'k', // colors: key "k", no value
        0x2a, 0x00, // points: an empty entry
        0x0a, 0x00, // vec_bytes: an empty entry
    ];
    let decoded = Values::decode(&bytes[..]).unwrap();
    assert_eq!(
        decoded.colors,
        HashMap::from([
            (String::new(), Color::Blue as i32),
            ("k".into(), Color::Red as i32)
        ])
    );
    assert_eq!(
        decoded.points,
        HashMap::from([(String::new(), Point { x: 0, y: 0 })])
    );
    assert_eq!(decoded.vec_bytes, HashMap::from([(String::new(), vec![])]));
}

#[test]
fn a_later_entry_replaces_an_earlier_one_and_unknown_entry_fields_are_skipped() {
    let bytes = [
        0x3a, 0x04, 0x08, 0x03, 0x10, 0x01, // r#type: 3 => Green
        0x3a, 0x07, 0x18, 0x63, 0x08, 0x03, 0x10, 0x02,
        0x20, // 3 => Blue, with field 3 inside
    ];
    // The second entry ends inside its trailing key: a malformed entry is an error.
    assert!(Values::decode(&bytes[..]).is_err());
    let bytes = [
        0x3a, 0x04, 0x08, 0x03, 0x10, 0x01, // r#type: 3 => Green
        0x3a, 0x08, 0x18, 0x63, 0x08, 0x03, 0x10, 0x02, 0x20, 0x00, // 3 => Blue, fields 3, 4
    ];
    let decoded = Values::decode(&bytes[..]).unwrap();
    assert_eq!(decoded.r#type, HashMap::from([(3, Color::Blue as i32)]));
}

#[test]
fn malformed_map_input_is_a_decode_error_naming_the_field() {
    let cases: &[&[u8]] = &[
        &[0x0a, 0x05, 0x0a, 0x01],       // entry longer than the input
        &[0x0a, 0x02, 0x0a],             // key truncated inside the entry
        &[0x0a, 0x02, 0x0b, 0x00],       // key arriving as a group start
        &[0x08, 0x01],                   // the map field as a varint
        &[0x0d, 0x01, 0x02, 0x03, 0x04], // the map field as fixed32
    ];
    for bytes in cases {
        let error = Values::decode(*bytes).unwrap_err().to_string();
        assert!(
            error.starts_with("failed to decode message: Values.vec_bytes: "),
            "{error}"
        );
    }
    let error = Values::decode(&[0x08, 0x01][..]).unwrap_err().to_string();
    assert!(error.contains("invalid wire type"), "{error}");
}

#[test]
fn debug_prints_entries_with_enumeration_values_by_name() {
    let values = Values {
        vec_bytes: HashMap::from([("a".into(), vec![1])]),
        shared_bytes: BTreeMap::new(),
        colors: HashMap::from([("sky".into(), Color::Blue as i32)]),
        by_number: BTreeMap::from([(1, Color::Green as i32), (2, 42)]),
        points: HashMap::from([("p".into(), Point { x: 1, y: 2 })]),
        floats: BTreeMap::from([(1, 1.5)]),
        r#type: HashMap::new(),
    };
    assert_eq!(
        format!("{values:?}"),
        "Values { vec_bytes: {\"a\": [1]}, shared_bytes: {}, colors: {\"sky\": Blue}, \
         by_number: {1: Green, 2: 42}, points: {\"p\": Point { x: 1, y: 2 }}, floats: {1: 1.5}, \
         r#type: {} }"
    );
}

#[test]
fn enumeration_maps_get_typed_accessors() {
    let mut values = values();
    assert_eq!(values.get_colors("sky"), Some(Color::Blue));
    assert_eq!(values.get_colors("odd"), None, "9 names no variant");
    assert_eq!(values.get_colors("absent"), None);
    assert_eq!(
        values.insert_colors("sky".into(), Color::Green),
        Some(Color::Blue)
    );
    assert_eq!(values.get_colors("sky"), Some(Color::Green));
    assert_eq!(values.insert_colors("new".into(), Color::Red), None);
    assert_eq!(values.colors["new"], 0);

    assert_eq!(values.get_by_number(1), Some(Color::Green));
    assert_eq!(values.insert_by_number(5, Color::Blue), None);
    assert_eq!(values.by_number[&5], 2);

    assert_eq!(values.get_type(3), Some(Color::Red));
    assert_eq!(values.insert_type(3, Color::Blue), Some(Color::Red));
}

#[test]
fn clear_empties_every_map_and_equals_the_default() {
    let mut values = values();
    values.clear();
    assert!(values == Values::default());
    assert_eq!(values.encoded_len(), 0);
}
