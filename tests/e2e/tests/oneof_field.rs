//! Oneof fields of messages and groups, compiled by the real compiler: a member set, replaced by
//! the last member on the wire, merged with itself, cleared, measured and printed; a failed merge
//! of a new member keeps the old one; and recursion through a oneof is bounded.

use std::panic;

mod support;

use support::messages::{Leaf, Pair};
use velto::encoding::DecodeContext;
use velto::Message;

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Choice {
    #[velto(message, tag = "1")]
    Plain(Leaf),
    #[velto(message, boxed, tag = "2")]
    Boxed(Box<Pair>),
    #[velto(group, tag = "3")]
    Grouped(Pair),
}

pub mod shapes {
    /// A oneof named by a path in the message's attribute.
    #[derive(Clone, PartialEq, velto::Oneof)]
    pub enum Shape {
        #[velto(message, tag = "6")]
        Round(super::Leaf),
        #[velto(group, tag = "5")]
        Square(super::Pair),
    }
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Holder {
    #[velto(message, tag = "4")]
    pub after: Option<Leaf>,
    #[velto(oneof = "Choice", tags = "3, 1, 2")]
    pub choice: Option<Choice>,
    #[velto(oneof = "shapes::Shape", tags(5, 6))]
    pub shape: Option<shapes::Shape>,
}

/// Lists a tag that no variant of `Choice` carries.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Misdeclared {
    #[velto(oneof = "Choice", tags = "1, 9")]
    pub choice: Option<Choice>,
}

/// Recursion through a oneof member.
#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Link {
    #[velto(message, boxed, tag = "1")]
    Next(Box<Chain>),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Chain {
    #[velto(oneof(Link), tags = "1")]
    pub link: Option<Link>,
}

fn holder(choice: Choice) -> Holder {
    Holder {
        choice: Some(choice),
        ..Holder::default()
    }
}

fn chain(depth: usize) -> Chain {
    let mut chain = Chain::default();
    for _ in 0..depth {
        chain = Chain {
            link: Some(Link::Next(Box::new(chain))),
        };
    }
    chain
}

#[test]
fn each_member_round_trips_in_the_place_of_the_smallest_tag() {
    let cases: Vec<(Holder, Vec<u8>)> = vec![
        (holder(Choice::Plain(Leaf {})), vec![0x0a, 0]),
        (
            holder(Choice::Boxed(Box::new(Pair {
                first: None,
                second: Some(Leaf {}),
            }))),
            vec![0x12, 2, 0x12, 0],
        ),
        (
            holder(Choice::Grouped(Pair {
                first: Some(Leaf {}),
                second: None,
            })),
            vec![0x1b, 0x0a, 0, 0x1c],
        ),
        (
            Holder {
                after: Some(Leaf {}),
                choice: Some(Choice::Plain(Leaf {})),
                shape: Some(shapes::Shape::Square(Pair::default())),
            },
            vec![0x0a, 0, 0x22, 0, 0x2b, 0x2c],
        ),
        (
            Holder {
                shape: Some(shapes::Shape::Round(Leaf {})),
                ..Holder::default()
            },
            vec![0x32, 0],
        ),
    ];
    for (value, bytes) in cases {
        assert_eq!(value.encode_to_vec(), bytes, "{value:?}");
        assert_eq!(value.encoded_len(), bytes.len(), "{value:?}");
        assert!(Holder::decode(&bytes[..]).unwrap() == value, "{value:?}");
    }
}

#[test]
fn no_member_measures_zero_and_writes_nothing() {
    let empty = Holder::default();
    assert!(empty.choice.is_none() && empty.shape.is_none());
    assert_eq!(empty.encoded_len(), 0);
    assert!(empty.encode_to_vec().is_empty());
    assert!(Holder::decode(&[][..]).unwrap() == empty);
}

#[test]
fn the_last_member_on_the_wire_replaces_the_others() {
    let cases: &[(&[u8], Choice)] = &[
        (&[0x0a, 0, 0x1b, 0x1c], Choice::Grouped(Pair::default())),
        (&[0x1b, 0x1c, 0x12, 0, 0x0a, 0], Choice::Plain(Leaf {})),
        (
            &[0x0a, 0, 0x12, 2, 0x0a, 0],
            Choice::Boxed(Box::new(Pair {
                first: Some(Leaf {}),
                second: None,
            })),
        ),
    ];
    for (bytes, last) in cases {
        let decoded = Holder::decode(*bytes).unwrap();
        assert!(
            decoded.choice.as_ref() == Some(last),
            "{bytes:?}: {decoded:?}"
        );
    }
}

#[test]
fn the_same_member_twice_is_merged() {
    let boxed = [0x12, 2, 0x0a, 0, 0x12, 2, 0x12, 0];
    let decoded = Holder::decode(&boxed[..]).unwrap();
    assert!(
        decoded.choice == Some(Choice::Boxed(Box::new(Pair::of(true, true)))),
        "{decoded:?}"
    );
    let grouped = [0x1b, 0x0a, 0, 0x1c, 0x1b, 0x12, 0, 0x1c];
    let decoded = Holder::decode(&grouped[..]).unwrap();
    assert!(
        decoded.choice == Some(Choice::Grouped(Pair::of(true, true))),
        "{decoded:?}"
    );
}

#[test]
fn clear_leaves_no_member() {
    let mut value = Holder {
        after: Some(Leaf {}),
        choice: Some(Choice::Grouped(Pair::of(true, true))),
        shape: Some(shapes::Shape::Round(Leaf {})),
    };
    value.clear();
    assert!(value == Holder::default());
}

#[test]
fn debug_prints_the_member_as_a_tuple_of_its_variant() {
    let value = Holder {
        after: None,
        choice: Some(Choice::Boxed(Box::new(Pair {
            first: None,
            second: Some(Leaf {}),
        }))),
        shape: Some(shapes::Shape::Square(Pair::default())),
    };
    assert_eq!(
        format!("{value:?}"),
        "Holder { after: None, choice: Some(Boxed(Pair { first: None, second: Some(Leaf) })), \
         shape: Some(Square(Pair { first: None, second: None })) }"
    );
    assert_eq!(format!("{:?}", Choice::Plain(Leaf {})), "Plain(Leaf)");
}

#[test]
fn a_failed_merge_of_a_new_member_keeps_the_old_one() {
    let cases: &[(&[u8], &str)] = &[
        (
            &[0x1b],
            "Holder.choice: unterminated group: input ends before the end-group key of field 3",
        ),
        (
            &[0x12, 5],
            "Holder.choice: length prefix 5 exceeds the 0 remaining bytes",
        ),
        (
            &[0x12, 2, 0x0a, 5],
            "Holder.choice: Pair.first: length prefix 5 exceeds the 0 remaining bytes",
        ),
        (
            &[0x10, 0],
            "Holder.choice: invalid wire type: Varint (expected LengthDelimited)",
        ),
        (
            &[0x1a, 0],
            "Holder.choice: invalid wire type: LengthDelimited (expected StartGroup)",
        ),
    ];
    for (bytes, path_and_description) in cases {
        let mut value = holder(Choice::Plain(Leaf {}));
        let error = value.merge(*bytes).unwrap_err();
        assert_eq!(
            error.to_string(),
            format!("failed to decode message: {path_and_description}")
        );
        assert!(
            value.choice == Some(Choice::Plain(Leaf {})),
            "{bytes:?}: {value:?}"
        );
    }
}

#[test]
fn a_listed_tag_that_no_variant_carries_stops_in_the_enums_merge() {
    assert!(Misdeclared::decode(&[0x0a, 0][..]).unwrap().choice == Some(Choice::Plain(Leaf {})));
    let payload = panic::catch_unwind(|| Misdeclared::decode(&[0x48, 0][..])).unwrap_err();
    assert_eq!(
        payload.downcast_ref::<String>().map(String::as_str),
        Some("internal error: entered unreachable code: invalid Choice tag: 9")
    );
}

#[test]
fn recursion_through_a_oneof_is_bounded() {
    let limit = DecodeContext::DEFAULT_RECURSION_LIMIT as usize;
    assert!(Chain::decode(&chain(limit).encode_to_vec()[..]).unwrap() == chain(limit));
    let error = Chain::decode(&chain(limit + 1).encode_to_vec()[..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        format!(
            "failed to decode message: {}recursion limit reached",
            "Chain.link: ".repeat(limit + 1)
        )
    );
}
