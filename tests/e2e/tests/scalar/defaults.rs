//! Declared defaults of every type: in `Default`, in the getters of unset optional fields, in
//! what a required field writes, and after `clear()`, which resets every message to its
//! `Default`.

use velto::Message;

use crate::messages::{Color, Defaults, PlainDefaults, Scalars};
use crate::values::{maximums, shape};

#[test]
fn required_and_plain_fields_start_at_their_declared_defaults() {
    let d = Defaults::default();
    assert_eq!(d.req_double, -1.5);
    assert_eq!(d.req_float, f32::INFINITY);
    assert_eq!((d.req_int32, d.req_int64), (i32::MIN, i64::MIN));
    assert_eq!((d.req_uint32, d.req_uint64), (u32::MAX, u64::MAX));
    assert_eq!((d.req_sint32, d.req_sint64), (-7, 70_000_000_000));
    assert_eq!((d.req_fixed32, d.req_fixed64), (7, 7));
    assert_eq!((d.req_sfixed32, d.req_sfixed64), (-7, -7));
    assert!(d.req_bool);
    assert_eq!(d.req_string, "quote \" backslash \\ tab\t é");
    assert_eq!(d.req_bytes, b"\x00\xff");
    assert_eq!(d.req_color, Color::Blue as i32);

    let p = PlainDefaults::default();
    assert_eq!(p.double, 1e300);
    assert_eq!(p.float, 0.1f32);
    assert!(p.nan.is_nan());
    assert_eq!((p.int32, p.uint64, p.bool), (-1, u64::MAX, true));
    assert_eq!(p.string, "\0\n\"é\u{7f}");
    assert_eq!(p.empty, "");
    assert_eq!(p.bytes, b"\0\\\"\x80");
    assert_eq!(p.shared, &b"xy"[..]);
    assert_eq!(p.color, Color::Blue as i32);
}

#[test]
fn unset_optional_fields_read_as_their_declared_defaults() {
    let d = Defaults::default();
    assert_eq!(d.opt_int32, None);
    assert!(d.opt_double().is_nan());
    assert_eq!(d.opt_float(), f32::NEG_INFINITY);
    assert_eq!((d.opt_int32(), d.opt_int64(), d.opt_uint32()), (-5, 5, 5));
    assert_eq!((d.opt_uint64(), d.opt_sint32(), d.opt_sint64()), (5, 5, -5));
    assert_eq!((d.opt_fixed32(), d.opt_fixed64()), (5, 5));
    assert_eq!((d.opt_sfixed32(), d.opt_sfixed64()), (5, 5));
    assert!(d.opt_bool());
    assert_eq!(d.opt_string(), "abc");
    assert_eq!(d.opt_bytes(), b"ab");
    assert_eq!(d.opt_color(), Color::Green);

    let set = Defaults {
        opt_int32: Some(1),
        opt_string: Some("set".into()),
        opt_bytes: Some(Default::default()),
        opt_color: Some(Color::Red as i32),
        ..Defaults::default()
    };
    assert_eq!((set.opt_int32(), set.opt_string()), (1, "set"));
    assert_eq!((set.opt_bytes(), set.opt_color()), (&b""[..], Color::Red));

    // A field without a `default` reads as the type's zero.
    let s = Scalars::default();
    assert_eq!(
        (s.opt_double(), s.opt_bool(), s.opt_string()),
        (0.0, false, "")
    );
    assert_eq!((s.opt_bytes(), s.opt_color()), (&b""[..], Color::Red));
}

#[test]
fn required_fields_are_written_even_at_their_defaults() {
    let bytes = Defaults::default().encode_to_vec();
    let decoded = Defaults::decode(&bytes[..]).unwrap();
    assert_eq!(shape(&decoded), shape(&Defaults::default()));
    // The sixteen required fields, and nothing of the optional ones.
    let keys = 16;
    let payload = 8 + 4 + 10 + 10 + 5 + 10 + 1 + 5 + 4 + 8 + 4 + 8 + 1;
    let texts = (1 + 29) + (1 + 2) + 1;
    assert_eq!(bytes.len(), keys + payload + texts);
}

#[test]
fn clear_resets_every_message_to_its_default() {
    let mut scalars = maximums();
    scalars.clear();
    assert_eq!(shape(&scalars), shape(&Scalars::default()));

    let mut plain = PlainDefaults {
        double: 0.0,
        float: 2.0,
        nan: 1.0,
        int32: 3,
        uint64: 4,
        bool: false,
        string: "other".into(),
        empty: "filled".into(),
        bytes: vec![9],
        shared: vec![9].into(),
        color: 0,
    };
    plain.clear();
    assert_eq!(shape(&plain), shape(&PlainDefaults::default()));
    assert!(plain.encode_to_vec().is_empty());

    let mut defaults = Defaults {
        req_string: String::new(),
        req_bytes: Vec::new(),
        opt_string: Some("x".into()),
        ..Defaults::default()
    };
    defaults.clear();
    assert_eq!(shape(&defaults), shape(&Defaults::default()));
}
