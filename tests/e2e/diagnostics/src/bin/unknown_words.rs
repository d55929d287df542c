//! Words that no field kind understands, each named, with the word meant where one is close.
#![allow(dead_code)]

#[derive(velto::Message)]
struct User {
    #[velto(strng, tag = "1")]
    name: String,
    #[velto(int32, tag = "2", units = "mm", repeeted)]
    depth: i32,
}

#[derive(velto::Oneof)]
enum Contact {
    #[velto(strin, tag = "3")]
    Email(String),
}

fn main() {}
