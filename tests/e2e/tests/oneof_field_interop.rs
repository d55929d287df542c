//! Interoperability with `protoc` for a proto3 schema with two oneofs of messages and a oneof of
//! scalars, text, bytes, an enumeration and a message (`protos/oneofs.proto`): each member set or
//! none, and the last of two members on the wire.

mod support;

use support::cell::{cell, Cell, Color, Value};
use support::messages::{Leaf, Pair};
use support::protoc::protoc;
use velto::bytes::Bytes;
use velto::Message;

const PROTO: &str = "oneofs.proto";
const CHOICE: &str = "velto.e2e.Choice";
const CELL: &str = "velto.e2e.Cell";

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Kind {
    #[velto(message, tag = "1")]
    Leaf(Leaf),
    #[velto(message, tag = "2")]
    Pair(Pair),
}

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Side {
    #[velto(message, boxed, tag = "4")]
    Left(Box<Pair>),
    #[velto(message, tag = "5")]
    Right(Leaf),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Choice {
    #[velto(oneof = "Kind", tags = "1, 2")]
    pub kind: Option<Kind>,
    #[velto(message, tag = "3")]
    pub after: Option<Leaf>,
    #[velto(oneof = "Side", tags = "4, 5")]
    pub side: Option<Side>,
}

/// Texts for protoc and the values they describe.
fn cases() -> Vec<(&'static str, Choice)> {
    vec![
        ("", Choice::default()),
        (
            "leaf {}",
            Choice {
                kind: Some(Kind::Leaf(Leaf {})),
                ..Choice::default()
            },
        ),
        (
            "pair { second {} } after {} right {}",
            Choice {
                kind: Some(Kind::Pair(Pair::of(false, true))),
                after: Some(Leaf {}),
                side: Some(Side::Right(Leaf {})),
            },
        ),
        (
            "left { first {} second {} }",
            Choice {
                side: Some(Side::Left(Box::new(Pair::of(true, true)))),
                ..Choice::default()
            },
        ),
    ]
}

#[test]
fn protoc_encodings_decode_to_the_expected_values() {
    for (text, expected) in cases() {
        let bytes = protoc(PROTO, "--encode", CHOICE, text.as_bytes());
        assert!(Choice::decode(&bytes[..]).unwrap() == expected, "{text}");
    }
}

#[test]
fn our_encodings_decode_in_protoc_to_the_same_text() {
    for (text, value) in cases() {
        let theirs = protoc(PROTO, "--encode", CHOICE, text.as_bytes());
        let ours = value.encode_to_vec();
        assert_eq!(ours, theirs, "{text}");
        assert_eq!(
            protoc(PROTO, "--decode", CHOICE, &ours),
            protoc(PROTO, "--decode", CHOICE, &theirs),
            "{text}"
        );
    }
}

#[test]
fn the_last_member_on_the_wire_wins_here_as_in_protoc() {
    let mut bytes = protoc(PROTO, "--encode", CHOICE, b"pair { first {} } left {}");
    bytes.extend(protoc(PROTO, "--encode", CHOICE, b"leaf {} right {}"));
    let decoded = Choice::decode(&bytes[..]).unwrap();
    assert!(decoded.kind == Some(Kind::Leaf(Leaf {})), "{decoded:?}");
    assert!(decoded.side == Some(Side::Right(Leaf {})), "{decoded:?}");
    assert_eq!(
        protoc(PROTO, "--decode", CHOICE, &decoded.encode_to_vec()),
        protoc(PROTO, "--decode", CHOICE, &bytes)
    );
}

/// Texts for protoc and the cells they describe: every member, at zero and at an extreme.
fn cell_cases() -> Vec<(&'static str, Cell)> {
    vec![
        ("", Cell::default()),
        ("int: 0", cell(Value::Int(0))),
        ("int: -2147483648", cell(Value::Int(i32::MIN))),
        ("long: -9223372036854775808", cell(Value::Long(i64::MIN))),
        ("long: 9223372036854775807", cell(Value::Long(i64::MAX))),
        ("real: -0", cell(Value::Real(-0.0))),
        ("real: 1e+300", cell(Value::Real(1e300))),
        ("flag: false", cell(Value::Flag(false))),
        ("text: \"\"", cell(Value::Text(String::new()))),
        ("text: \"h\\303\\251\"", cell(Value::Text("hé".into()))),
        ("blob: \"\\000\\377\"", cell(Value::Blob(vec![0, 0xff]))),
        ("shared: \"\"", cell(Value::Shared(Bytes::new()))),
        ("color: RED", cell(Value::Color(Color::Red as i32))),
        ("color: BLUE", cell(Value::Color(Color::Blue as i32))),
        ("color: 9", cell(Value::Color(9))),
        ("fixed: 4294967295", cell(Value::Fixed(u32::MAX))),
        ("leaf {}", cell(Value::Leaf(Leaf {}))),
        (
            "name: \"n\" shared: \"\\001\"",
            Cell {
                name: "n".into(),
                value: Some(Value::Shared(Bytes::from_static(b"\x01"))),
            },
        ),
    ]
}

#[test]
fn protoc_encodings_of_scalar_members_decode_to_the_expected_values() {
    for (text, expected) in cell_cases() {
        let bytes = protoc(PROTO, "--encode", CELL, text.as_bytes());
        let decoded = Cell::decode(&bytes[..]).unwrap();
        assert!(decoded == expected, "{text}: {decoded:?}");
    }
    let bytes = protoc(PROTO, "--encode", CELL, b"real: -0");
    let decoded = Cell::decode(&bytes[..]).unwrap();
    assert!(
        matches!(decoded.value, Some(Value::Real(real)) if real.is_sign_negative()),
        "{decoded:?}"
    );
}

#[test]
fn our_encodings_of_scalar_members_are_protocs() {
    for (text, value) in cell_cases() {
        let theirs = protoc(PROTO, "--encode", CELL, text.as_bytes());
        let ours = value.encode_to_vec();
        assert_eq!(ours, theirs, "{text}");
        assert_eq!(
            protoc(PROTO, "--decode", CELL, &ours),
            protoc(PROTO, "--decode", CELL, &theirs),
            "{text}"
        );
    }
}

#[test]
fn the_last_scalar_member_on_the_wire_wins_here_as_in_protoc() {
    let texts: [&[u8]; 4] = [b"int: 5", b"text: \"t\"", b"color: GREEN", b"blob: \"b\""];
    for (first, second) in texts.iter().zip(texts.iter().rev()) {
        let last = protoc(PROTO, "--encode", CELL, second);
        let mut bytes = protoc(PROTO, "--encode", CELL, first);
        bytes.extend_from_slice(&last);
        let decoded = Cell::decode(&bytes[..]).unwrap();
        assert_eq!(decoded.encode_to_vec(), last, "{decoded:?}");
        assert_eq!(
            protoc(PROTO, "--decode", CELL, &bytes),
            protoc(PROTO, "--decode", CELL, &last)
        );
    }
}
