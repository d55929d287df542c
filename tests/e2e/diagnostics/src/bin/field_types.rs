//! One error for each field whose Rust type does not fit its kind, at the type, and none from
//! the generated code.
#![allow(dead_code)]

#[derive(velto::Message)]
struct Mistyped {
    #[velto(int32, tag = "1")]
    count: String,
    #[velto(int32, repeated, tag = "2")]
    counts: i32,
    #[velto(string, optional, tag = "3")]
    nickname: String,
    #[velto(map = "string, int32", tag = "4")]
    totals: Vec<i32>,
    #[velto(message, tag = "5")]
    inner: Vec<Mistyped>,
    #[velto(bytes = "bytes", tag = "6")]
    payload: Vec<u8>,
}

type Count = i32;

#[derive(Clone, PartialEq, velto::Message)]
struct Fits {
    #[velto(int32, tag = "1")]
    count: Count,
    #[velto(string, repeated, tag = "2")]
    names: ::std::vec::Vec<::std::string::String>,
    #[velto(btree_map = "string, int32", tag = "3")]
    totals: std::collections::BTreeMap<String, i32>,
}

#[derive(Clone, PartialEq, velto::Oneof)]
enum Node {
    #[velto(message, tag = "1")]
    Leaf(Box<Fits>),
    #[velto(string, tag = "2")]
    Name(Vec<String>),
}

fn main() {}
