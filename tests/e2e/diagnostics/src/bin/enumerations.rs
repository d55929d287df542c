//! The Enumeration derive's errors, each at its variant; an empty enum at its name.
#![allow(dead_code)]

#[derive(velto::Enumeration)]
enum Light {
    Red = 1,
    Amber,
    Green,
}

#[derive(velto::Enumeration)]
enum Shade {
    Dark(i32),
}

#[derive(velto::Enumeration)]
enum Nothing {}

#[derive(velto::Enumeration)]
struct NotAnEnum;

fn main() {}
