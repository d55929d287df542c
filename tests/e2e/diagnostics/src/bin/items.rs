//! Errors about the item as a whole, at its name, and misspelt words on the item.
#![allow(dead_code)]

#[derive(velto::Message)]
#[velto(skip_debg)]
struct Misspelt {}

#[derive(velto::Message)]
#[velto(skip_debug, tag_list)]
struct NotForMessages {}

#[derive(velto::Oneof)]
#[velto(tag_lst)]
enum OneofWord {
    #[velto(int32, tag = "1")]
    A(i32),
}

#[derive(velto::Message)]
enum NotAStruct {
    A,
}

#[derive(velto::Message)]
struct SharedTag {
    #[velto(int32, tag = "1")]
    a: i32,
    #[velto(int32, tag = "1")]
    b: i32,
}

#[derive(velto::Oneof)]
enum SharedVariantTag {
    #[velto(int32, tag = "1")]
    A(i32),
    #[velto(int64, tag = "1")]
    B(i64),
}

#[derive(velto::Oneof)]
struct OneofStruct {}

fn main() {}
