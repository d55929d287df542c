//! `#[derive(Message)]` on structs without fields, compiled by the real compiler: the struct
//! forms, generics, `skip_debug`, and decoding that skips unknown fields or rejects bad bytes.

use std::fmt;

use velto::Message;

/// A message with named-field braces and no fields; doc comments, other derives and attributes
/// stay on the item.
#[derive(Clone, PartialEq, Eq, Hash, velto::Message)]
#[allow(dead_code)]
pub struct Empty {}

#[derive(Clone, PartialEq, velto::Message)]
pub(crate) struct Unit;

#[derive(Clone, PartialEq, velto::Message)]
struct Tuple();

/// Const parameters may go unused; the where-clause only holds for `N <= 32`, so every generated
/// implementation must carry it, and the parameter's default must not reach the `impl` heads.
#[derive(Clone, PartialEq, velto::Message)]
struct Fixed<const N: usize = 4>
where
    [u8; N]: Default, {}

#[derive(Clone, PartialEq, velto::Message)]
struct Marker<const FLAG: bool>;

/// No generated `Debug`: this one would conflict with it.
#[derive(Clone, PartialEq, velto::Message)]
#[velto(skip_debug)]
struct Quiet {}

impl fmt::Debug for Quiet {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("Quiet, by hand")
    }
}

/// Attributes that are not exactly `#[velto(skip_debug)]` keep the generated `Debug`.
#[derive(Clone, PartialEq, velto::Message)]
#[velto(skip_debug, other)]
struct Loud {}

#[derive(Clone, PartialEq, velto::Message)]
#[velto(other)]
#[velto]
struct Louder;

/// One field of each wire type, none of them known to a field-less message, then a field with
/// the largest field number.
const UNKNOWN_FIELDS: &[u8] = &[
    0x08, 0x96, 0x01, // 1: varint 150
    0x11, 1, 2, 3, 4, 5, 6, 7, 8, // 2: fixed64
    0x1a, 3, b'a', b'b', b'c', // 3: length-delimited "abc"
    0x23, 0x08, 0x01, 0x2b, 0x2c, 0x24, // 4: group holding a varint and an empty group 5
    0x2d, 1, 2, 3, 4, // 5: fixed32
    0xf8, 0xff, 0xff, 0xff, 0x0f, 0x00, // 536870911: varint 0
];

/// Bytes that no message accepts, with what is wrong with them.
const MALFORMED: &[(&str, &[u8])] = &[
    ("truncated key", &[0x80]),
    ("field number 0", &[0x00, 0x00]),
    ("wire type 6", &[0x0e]),
    ("wire type 7", &[0x0f]),
    ("truncated varint", &[0x08, 0x96]),
    ("truncated fixed64", &[0x11, 1, 2, 3]),
    ("truncated fixed32", &[0x2d, 1, 2]),
    ("length past the end", &[0x1a, 5, b'a']),
    ("end group without a start", &[0x24]),
    ("group without an end", &[0x23, 0x08, 0x01]),
    ("group closed by another field", &[0x23, 0x2c]),
];

/// What every field-less message does, whatever the struct form.
fn check_field_less<M: Message + Default + PartialEq>(expected_debug: &str) {
    let message = M::default();
    assert_eq!(format!("{message:?}"), expected_debug);
    assert_eq!(format!("{message:#?}"), expected_debug);
    assert_eq!(message.encoded_len(), 0);
    assert!(message.encode_to_vec().is_empty());
    assert_eq!(message.encode_length_delimited_to_vec(), [0]);

    let decoded = M::decode(UNKNOWN_FIELDS).expect("unknown fields are skipped");
    assert!(
        decoded == message,
        "{expected_debug} decoded from unknown fields"
    );
    assert_eq!(decoded.encoded_len(), 0, "unknown fields are not kept");

    let mut stream = &[2, 0x08, 0x01, 0, 0x2d][..];
    M::decode_length_delimited(&mut stream).expect("first delimited message");
    M::decode_length_delimited(&mut stream).expect("second delimited message");
    assert_eq!(stream, [0x2d], "bytes after the message stay in the buffer");

    let mut merged = M::default();
    merged
        .merge(UNKNOWN_FIELDS)
        .expect("merge skips unknown fields");
    merged.clear();
    assert!(merged == message);

    for (what, bytes) in MALFORMED {
        assert!(M::decode(*bytes).is_err(), "{expected_debug}: {what}");
    }
}

#[test]
fn field_less_structs_of_every_form() {
    check_field_less::<Empty>("Empty");
    check_field_less::<Unit>("Unit");
    check_field_less::<Tuple>("Tuple");
    check_field_less::<Fixed>("Fixed");
    check_field_less::<Fixed<32>>("Fixed");
    check_field_less::<Marker<true>>("Marker");
    check_field_less::<Loud>("Loud");
    check_field_less::<Louder>("Louder");
    check_field_less::<Quiet>("Quiet, by hand");
}

#[test]
fn merge_field_skips_every_unknown_tag() {
    let mut message = Empty::default();
    let mut buf = &[0x96, 0x01][..];
    message
        .merge_field(
            7,
            velto::encoding::wire_type::WireType::Varint,
            &mut buf,
            Default::default(),
        )
        .expect("an unknown varint is skipped");
    assert!(buf.is_empty(), "the value is consumed");
}

#[test]
fn decode_error_names_the_fault() {
    let error = Empty::decode(&[0x1a, 5, b'a'][..]).unwrap_err();
    assert!(
        error.to_string().starts_with("failed to decode message: "),
        "{error}"
    );
}
