//! Closed enumeration fields in a message that keeps unknown fields: their merge goes through
//! the runtime's `closed_enum` functions (a map's through its container's `merge_closed`, a
//! oneof member's through its enum's `merge_keeping_unknown`), which keep a number that
//! `Color` does not name among the unknown fields; everything else is the code of an
//! enumeration field. Without unknown fields, `closed` changes nothing.

#[derive(Clone, PartialEq, velto::Oneof)]
#[velto(tag_list)]
pub enum Pick {
    #[velto(enumeration = "Color", closed, tag = "5")]
    Color(i32),
    #[velto(string, tag = "6")]
    Name(String),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Swatch {
    #[velto(enumeration = "Color", closed, tag = "1")]
    pub plain: i32,
    #[velto(enumeration = "Color", optional, closed, tag = "2")]
    pub chosen: Option<i32>,
    #[velto(enumeration(Color), repeated, closed, tag = "3")]
    pub history: Vec<i32>,
    #[velto(btree_map = "string, enumeration(Color)", closed, tag = "4")]
    pub by_name: ::std::collections::BTreeMap<String, i32>,
    #[velto(oneof = "Pick", tags = "5, 6")]
    pub pick: Option<Pick>,
    #[velto(unknown_fields)]
    pub unknown: velto::UnknownFields,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Loose {
    #[velto(enumeration = "Color", optional, closed, tag = "1")]
    pub chosen: Option<i32>,
}
