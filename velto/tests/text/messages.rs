//! The structs of `text.proto`, derived by hand as a user would write them.

use std::collections::{BTreeMap, HashMap};

#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Color {
    #[velto(proto_name = "COLOR_RED")]
    Red = 0,
    #[velto(proto_name = "COLOR_GREEN")]
    Green = 1,
    #[velto(proto_name = "COLOR_BLUE")]
    Blue = 2,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Inner {
    #[velto(int32, optional, tag = "1")]
    pub a: Option<i32>,
    #[velto(string, repeated, tag = "2")]
    pub notes: Vec<String>,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Data {
    #[velto(string, optional, tag = "26")]
    pub label: Option<String>,
}

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Choice {
    #[velto(string, tag = "27")]
    ChoiceText(String),
    #[velto(message, tag = "28")]
    ChoiceInner(Inner),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Everything {
    #[velto(double, optional, tag = "1")]
    pub f_double: Option<f64>,
    #[velto(float, optional)]
    pub f_float: Option<f32>,
    #[velto(int32, optional)]
    pub f_int32: Option<i32>,
    #[velto(int64, optional)]
    pub f_int64: Option<i64>,
    #[velto(uint32, optional)]
    pub f_uint32: Option<u32>,
    #[velto(uint64, optional)]
    pub f_uint64: Option<u64>,
    #[velto(sint32, optional)]
    pub f_sint32: Option<i32>,
    #[velto(sint64, optional)]
    pub f_sint64: Option<i64>,
    #[velto(fixed32, optional)]
    pub f_fixed32: Option<u32>,
    #[velto(fixed64, optional)]
    pub f_fixed64: Option<u64>,
    #[velto(sfixed32, optional)]
    pub f_sfixed32: Option<i32>,
    #[velto(sfixed64, optional)]
    pub f_sfixed64: Option<i64>,
    #[velto(bool, optional)]
    pub f_bool: Option<bool>,
    #[velto(string, optional)]
    pub f_string: Option<String>,
    #[velto(bytes, optional)]
    pub f_bytes: Option<Vec<u8>>,
    #[velto(enumeration = "Color", optional)]
    pub f_color: Option<i32>,
    #[velto(message, optional)]
    pub inner: Option<Inner>,
    #[velto(int32, repeated)]
    pub numbers: Vec<i32>,
    #[velto(double, repeated, packed = "false")]
    pub ratios: Vec<f64>,
    #[velto(enumeration = "Color", repeated, packed = "false")]
    pub colors: Vec<i32>,
    #[velto(message, repeated)]
    pub inners: Vec<Inner>,
    #[velto(map = "string, int32")]
    pub counts: HashMap<String, i32>,
    #[velto(btree_map = "int64, message")]
    pub by_id: BTreeMap<i64, Inner>,
    #[velto(map = "bool, enumeration(Color)")]
    pub flags: HashMap<bool, i32>,
    #[velto(group, optional)]
    pub data: Option<Data>,
    #[velto(oneof = "Choice", tags = "27, 28")]
    pub choice: Option<Choice>,
    #[velto(int32, required, tag = "29")]
    pub needed: i32,
}

/// A message with every field set, several values in the repeated ones.
pub fn full() -> Everything {
    Everything {
        f_double: Some(-1.5e300),
        f_float: Some(0.1),
        f_int32: Some(-7),
        f_int64: Some(i64::MIN),
        f_uint32: Some(u32::MAX),
        f_uint64: Some(u64::MAX),
        f_sint32: Some(i32::MIN),
        f_sint64: Some(-2),
        f_fixed32: Some(42),
        f_fixed64: Some(1 << 40),
        f_sfixed32: Some(-42),
        f_sfixed64: Some(i64::MAX),
        f_bool: Some(true),
        f_string: Some("tab\there \"quoted\" 'single' back\\slash é\u{1}".into()),
        f_bytes: Some(vec![0, 1, 0x7f, 0x80, 0xff, b'\n', b'a']),
        f_color: Some(Color::Blue as i32),
        inner: Some(Inner {
            a: Some(5),
            notes: vec!["x".into(), "".into()],
        }),
        numbers: vec![1, -1, 0, i32::MAX],
        ratios: vec![
            0.0,
            -0.0,
            1e-7,
            123456789.125,
            f64::INFINITY,
            f64::NEG_INFINITY,
        ],
        colors: vec![0, 2, 1],
        inners: vec![
            Inner::default(),
            Inner {
                a: Some(-1),
                notes: vec![],
            },
        ],
        counts: [("b".to_string(), 2), ("a".to_string(), 1)].into(),
        by_id: [(
            -3,
            Inner {
                a: Some(3),
                notes: vec![],
            },
        )]
        .into(),
        flags: [(true, 1), (false, 2)].into(),
        data: Some(Data {
            label: Some("grouped".into()),
        }),
        choice: Some(Choice::ChoiceInner(Inner {
            a: Some(9),
            notes: vec![],
        })),
        needed: 3,
    }
}

/// `Few` of `text.proto`, keeping the fields it does not know.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Few {
    #[velto(int32, required, tag = "29")]
    pub needed: i32,
    #[velto(unknown_fields)]
    pub unknown: velto::UnknownFields,
}

/// A message nested in itself, for the recursion limit.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Node {
    #[velto(message, optional, boxed, tag = "1")]
    pub child: Option<Box<Node>>,
    #[velto(uint32, tag = "2")]
    pub depth: u32,
    #[velto(float, repeated, tag = "3")]
    pub weights: Vec<f32>,
    #[velto(bytes = "bytes", tag = "4", proto_name = "Payload")]
    pub r#type: velto::bytes::Bytes,
}
