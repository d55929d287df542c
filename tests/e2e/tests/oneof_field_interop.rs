//! Interoperability with `protoc` for a proto3 schema with two oneofs of messages
//! (`protos/oneofs.proto`): each member set or none, and the last of two members on the wire.

mod support;

use support::messages::{Leaf, Pair};
use support::protoc::protoc;
use velto::Message;

const PROTO: &str = "oneofs.proto";
const CHOICE: &str = "velto.e2e.Choice";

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
