//! A message whose oneof holds scalars, text, both bytes representations, an enumeration and a
//! message, as `protos/oneofs.proto` declares `Cell`.

use velto::bytes::Bytes;

use super::messages::Leaf;

#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Color {
    Red = 0,
    Green = 1,
    Blue = 2,
}

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Value {
    #[velto(int32, tag = "2")]
    Int(i32),
    #[velto(sint64, tag = "3")]
    Long(i64),
    #[velto(double, tag = "4")]
    Real(f64),
    #[velto(bool, tag = "5")]
    Flag(bool),
    #[velto(string, tag = "6")]
    Text(String),
    #[velto(bytes, tag = "7")]
    Blob(Vec<u8>),
    #[velto(bytes = "bytes", tag = "8")]
    Shared(Bytes),
    #[velto(enumeration = "Color", tag = "9")]
    Color(i32),
    #[velto(fixed32, tag = "10")]
    Fixed(u32),
    #[velto(message, tag = "11")]
    Leaf(Leaf),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Cell {
    #[velto(string, tag = "1")]
    pub name: String,
    #[velto(oneof = "Value", tags = "2, 3, 4, 5, 6, 7, 8, 9, 10, 11")]
    pub value: Option<Value>,
}

/// A cell without a name that holds `value`.
pub fn cell(value: Value) -> Cell {
    Cell {
        name: String::new(),
        value: Some(value),
    }
}
