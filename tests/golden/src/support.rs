//! The types that the golden cases name without defining them, which every case sees through a
//! glob import (a case's own item of the same name takes precedence).

/// An enumeration with the variant that the cases' defaults name.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash, PartialOrd, Ord, velto::Enumeration)]
pub enum Color {
    Red = 0,
    Blue = 1,
}

/// A message for the cases' nested, oneof and group fields.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Leaf {
    #[velto(string, tag = "1")]
    pub name: String,
}

/// A message for the cases' map values.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Item {
    #[velto(uint32, tag = "1")]
    pub count: u32,
}
