//! Oneof fields of messages and groups, compiled by the real compiler: a member set, replaced by
//! the last member on the wire, merged with itself, cleared, measured and printed; a failed merge
//! of a new member keeps the old one; a tag the enum does not carry is an error, never a panic;
//! long tag lists are routed; and recursion through a oneof is bounded.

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

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Contact {
    #[velto(string, tag = "10")]
    Email(String),
    #[velto(string, tag = "11")]
    Phone(String),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Person {
    #[velto(oneof = "Contact", tags = "10, 11")]
    pub contact: Option<Contact>,
}

/// A generic message whose oneof names no generic argument, and one whose oneof does.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Tagged<M: Message + Default> {
    #[velto(message, tag = "1")]
    pub label: Option<M>,
    #[velto(oneof = "Contact", tags = "11, 10")]
    pub contact: Option<Contact>,
}

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Either<M: Message + Default> {
    #[velto(message, tag = "1")]
    Left(M),
    #[velto(message, tag = "2")]
    Right(M),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Carrier<M: Message + Default> {
    #[velto(oneof = "Either<M>", tags = "1, 2")]
    pub either: Option<Either<M>>,
}

/// A oneof of many `int32` members and the message that holds it, from `(Variant = tag)` pairs.
macro_rules! long_oneof {
    ($module:ident: $($variant:ident = $tag:literal),*) => {
        pub mod $module {
            #[derive(Clone, PartialEq, velto::Oneof)]
            pub enum Member {
                $( #[velto(int32, tag = $tag)] $variant(i32), )*
            }

            #[derive(Clone, PartialEq, velto::Message)]
            pub struct Holder {
                #[velto(oneof = "Member", tags($($tag),*))]
                pub member: Option<Member>,
                #[velto(int32, tag = "100")]
                pub after: i32,
            }

            /// Whether a holder of `member` decodes to itself.
            pub fn round_trips(member: Member) -> bool {
                use velto::Message;
                let holder = Holder {
                    member: Some(member),
                    after: 5,
                };
                Holder::decode(&holder.encode_to_vec()[..]).unwrap() == holder
            }
        }
    };
}

// Routed by the ranges 1..=9 and 11..=21: two alternatives for twenty tags.
long_oneof!(runs: A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9, K = 21,
    L = 11, M = 12, N = 13, O = 14, P = 15, Q = 16, R = 17, S = 18, T = 19, U = 20);
// Twenty tags with gaps between them: routed by a lookup.
long_oneof!(sparse: A = 2, B = 4, C = 6, D = 8, E = 10, F = 12, G = 14, H = 16, I = 18, K = 20,
    L = 22, M = 24, N = 26, O = 28, P = 30, Q = 32, R = 34, S = 36, T = 38, U = 99);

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
fn a_tag_the_enum_does_not_carry_is_a_decode_error_not_a_panic() {
    let mut field = None;
    let error = Contact::merge(
        &mut field,
        12,
        velto::encoding::wire_type::WireType::LengthDelimited,
        &mut &[1, b'x'][..],
        DecodeContext::default(),
    )
    .unwrap_err();
    assert_eq!(
        error.to_string(),
        "failed to decode message: invalid Contact tag: 12"
    );
    assert!(field.is_none());
    // Through the message, a tag that the field does not list is any unknown field.
    assert!(Person::decode(&[0x62, 0x01, 0x78][..]).unwrap() == Person::default());
    let phone = Person::decode(&[0x5a, 0x01, 0x78][..]).unwrap();
    assert!(phone.contact == Some(Contact::Phone("x".into())));
}

#[test]
fn generic_messages_check_and_carry_their_oneofs() {
    let tagged = Tagged {
        label: Some(Leaf {}),
        contact: Some(Contact::Email("a".into())),
    };
    assert!(Tagged::<Leaf>::decode(&tagged.encode_to_vec()[..]).unwrap() == tagged);
    let carrier = Carrier {
        either: Some(Either::Right(Leaf {})),
    };
    assert_eq!(carrier.encode_to_vec(), [0x12, 0x00]);
    assert!(Carrier::<Leaf>::decode(&[0x12, 0x00][..]).unwrap() == carrier);
}

#[test]
fn long_tag_lists_route_every_member_and_only_them() {
    for member in [
        runs::Member::A(1),
        runs::Member::I(2),
        runs::Member::L(3),
        runs::Member::K(4),
    ] {
        assert!(runs::round_trips(member));
    }
    // Tag 10 falls between the runs: skipped, as any unknown field.
    let gap = runs::Holder::decode(&[0x50, 0x01][..]).unwrap();
    assert!(gap.member.is_none());
    for member in [
        sparse::Member::A(1),
        sparse::Member::K(2),
        sparse::Member::U(3),
    ] {
        assert!(sparse::round_trips(member));
    }
    // Tag 3, between listed tags, and tag 100, the field after them.
    let holder = sparse::Holder::decode(&[0x18, 0x01, 0xa0, 0x06, 0x07][..]).unwrap();
    assert!(holder.member.is_none() && holder.after == 7);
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
