//! The messages that the JSON tests write and read, derived with the feature `serde`.

use std::collections::{BTreeMap, HashMap};

/// An enumeration named in JSON by its variants' names, one of them given by an attribute.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Color {
    Red = 0,
    #[velto(proto_name = "COLOR_GREEN")]
    Green = 1,
    Blue = -2,
}

/// A message of every scalar type, without presence.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Scalars {
    #[velto(int32)]
    pub i32_value: i32,
    #[velto(sint64)]
    pub i64_value: i64,
    #[velto(uint32)]
    pub u32_value: u32,
    #[velto(fixed64)]
    pub u64_value: u64,
    #[velto(float)]
    pub f32_value: f32,
    #[velto(double)]
    pub f64_value: f64,
    #[velto(bool)]
    pub flag: bool,
    #[velto(string)]
    pub text: String,
    #[velto(bytes)]
    pub data: Vec<u8>,
    #[velto(bytes = "bytes")]
    pub shared: velto::bytes::Bytes,
    #[velto(enumeration = "Color")]
    pub color: i32,
    #[velto(string, json_name = "renamed", proto_name = "Original_Name")]
    pub other: String,
    #[velto(int32, default = 7)]
    pub seven: i32,
}

/// Fields with presence, repeated fields and a required one.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Labels {
    #[velto(int64, optional)]
    pub maybe: Option<i64>,
    #[velto(string, required)]
    pub name: String,
    #[velto(int32, repeated)]
    pub numbers: Vec<i32>,
    #[velto(enumeration = "Color", repeated)]
    pub colors: Vec<i32>,
    #[velto(string, repeated)]
    pub words: Vec<String>,
}

/// A member of [`Choice`].
#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Pick {
    #[velto(string, tag = "1")]
    Word(String),
    #[velto(int64, tag = "2")]
    BigNumber(i64),
    #[velto(message, boxed, tag = "3", json_name = "inner")]
    Nested(Box<Tree>),
}

/// A message with a oneof.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Choice {
    #[velto(oneof = "Pick", tags = "1, 2, 3")]
    pub pick: Option<Pick>,
    #[velto(bool, tag = "4")]
    pub after: bool,
}

/// A message that nests itself, with maps of each key kind.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Tree {
    #[velto(string)]
    pub label: String,
    #[velto(message, repeated)]
    pub children: Vec<Tree>,
    #[velto(message, optional, boxed)]
    pub parent: Option<Box<Tree>>,
    #[velto(map = "string, message")]
    pub named: HashMap<String, Tree>,
    #[velto(btree_map = "int64, enumeration(Color)")]
    pub colors: BTreeMap<i64, i32>,
    #[velto(map = "bool, bytes")]
    pub flags: HashMap<bool, Vec<u8>>,
    #[velto(btree_map = "uint32, double")]
    pub weights: BTreeMap<u32, f64>,
}
