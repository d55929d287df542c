//! The accessors of enumeration fields (getters and setters in the enum's type, an iterating
//! getter and an appender when repeated) and of optional fields (a getter answering the
//! default while unset), for raw identifiers and tuple fields too.

use velto::bytes::Bytes;

use crate::messages::Color;

#[derive(Clone, PartialEq, velto::Message)]
struct Token {
    #[velto(enumeration = "Color")]
    r#type: i32,
    #[velto(enumeration = "Color", required, default = "Green")]
    required: i32,
    #[velto(enumeration = "Color", optional, default = "Blue")]
    kind: Option<i32>,
    #[velto(enumeration = "Color", repeated)]
    kinds: Vec<i32>,
    #[velto(enumeration = "Color", repeated, packed = "false")]
    loose: Vec<i32>,
    #[velto(string, optional, default = "abc")]
    name: Option<String>,
    #[velto(bytes, optional)]
    data: Option<Vec<u8>>,
    #[velto(bytes = "bytes", optional, default = b"xy")]
    shared: Option<Bytes>,
    #[velto(float, optional, default = "inf")]
    ratio: Option<f32>,
    #[velto(uint64, optional)]
    count: Option<u64>,
}

#[derive(Clone, PartialEq, velto::Message)]
struct Positional(
    #[velto(enumeration = "Color", repeated)] Vec<i32>,
    #[velto(enumeration = "Color", optional)] Option<i32>,
    #[velto(sint32, optional, default = "-3")] Option<i32>,
    #[velto(enumeration = "Color", required)] i32,
);

#[test]
fn enumeration_fields_read_and_write_in_the_enums_type() {
    let mut token = Token::default();
    assert_eq!(
        (token.r#type(), token.required(), token.kind()),
        (Color::Red, Color::Green, Color::Blue)
    );
    token.set_type(Color::Blue);
    token.set_required(Color::Red);
    token.set_kind(Color::Green);
    assert_eq!((token.r#type, token.required, token.kind), (2, 0, Some(1)));
    assert_eq!(
        (token.r#type(), token.required(), token.kind()),
        (Color::Blue, Color::Red, Color::Green)
    );

    // Numbers that name no variant read as the default.
    token.r#type = 7;
    token.required = -1;
    token.kind = Some(9);
    assert_eq!(
        (token.r#type(), token.required(), token.kind()),
        (Color::Red, Color::Green, Color::Blue)
    );

    token.push_kinds(Color::Green);
    token.push_loose(Color::Blue);
    token.kinds.push(7);
    token.push_kinds(Color::Red);
    assert_eq!(token.kinds, [1, 7, 0]);
    assert_eq!(
        token.kinds().collect::<Vec<_>>(),
        [Color::Green, Color::Red]
    );
    assert_eq!(token.loose().collect::<Vec<_>>(), [Color::Blue]);
}

#[test]
fn optional_fields_read_as_their_default_while_unset() {
    let mut token = Token::default();
    assert_eq!(
        (token.name(), token.data(), token.shared()),
        ("abc", &b""[..], &b"xy"[..])
    );
    assert_eq!((token.ratio(), token.count()), (f32::INFINITY, 0));
    token.name = Some("set".into());
    token.data = Some(vec![1]);
    token.shared = Some(Bytes::from_static(b"z"));
    token.ratio = Some(-0.5);
    token.count = Some(u64::MAX);
    assert_eq!(
        (token.name(), token.data(), token.shared()),
        ("set", &[1u8][..], &b"z"[..])
    );
    assert_eq!((token.ratio(), token.count()), (-0.5, u64::MAX));
}

#[test]
fn tuple_fields_get_accessors_named_by_position() {
    let mut p = Positional::default();
    p.push_0(Color::Blue);
    p.0.push(5);
    assert_eq!(p.get_0().collect::<Vec<_>>(), [Color::Blue]);
    assert_eq!(p.get_1(), Color::Red);
    p.set_1(Color::Green);
    assert_eq!((p.1, p.get_1()), (Some(1), Color::Green));
    assert_eq!(p.get_2(), -3);
    p.2 = Some(4);
    assert_eq!(p.get_2(), 4);
    p.set_3(Color::Blue);
    assert_eq!((p.3, p.get_3()), (2, Color::Blue));
}
