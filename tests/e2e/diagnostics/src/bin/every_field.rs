//! Every field's error in one build, each at its attribute.
#![allow(dead_code)]

#[derive(velto::Message)]
struct Reading {
    plain: i32,
    #[velto(int32, tag = "x")]
    bad_tag: i32,
    #[velto(int32, tag = 1, tag = 2)]
    two_tags: i32,
    #[velto(int32, optional, repeated)]
    two_labels: i32,
    #[velto(string, repeated, packed)]
    packed_strings: Vec<String>,
    #[velto(int64, repeated, default = "5")]
    repeated_default: Vec<i64>,
    #[velto(bool, packed = "no")]
    packed_no: bool,
    #[velto(uint32, tag = )]
    no_value: u32,
}

#[derive(velto::Message)]
struct Tuple(#[velto(sint64, tag = 1.5)] i64, #[velto(double, tag = -1)] f64);

fn main() {}
