//! The messages of the message, group, map and oneof kinds, each at its item.
#![allow(dead_code)]

#[derive(Clone, PartialEq, velto::Message)]
struct Inner {}

#[derive(velto::Message)]
struct Outer {
    #[velto(message, boxed, boxed, tag = "1")]
    twice_boxed: Option<Box<Inner>>,
    #[velto(message, tag = "2", lazy)]
    lazy: Option<Inner>,
    #[velto(group, required, optional, tag = "3")]
    group_labels: Option<Inner>,
    #[velto(map = "double, int32", tag = "4")]
    float_keys: std::collections::HashMap<f64, i32>,
    #[velto(btree_map = "string, text", tag = "5")]
    text_values: std::collections::BTreeMap<String, String>,
    #[velto(oneof = "Choice")]
    no_tags: Option<Choice>,
}

#[derive(Clone, PartialEq, velto::Oneof)]
enum Choice {
    #[velto(int32, optional, tag = "6")]
    Labelled(i32),
    Untyped(i32),
    Two(i32, i32),
}

fn main() {}
