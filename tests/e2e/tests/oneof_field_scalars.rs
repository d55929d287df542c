//! A oneof field of scalars, text, both bytes representations, an enumeration and a message,
//! compiled by the real compiler: each member set and written even at its zero value, replaced
//! by the last member on the wire, cleared, measured, printed; a failed merge of a new member
//! keeps the old one.

mod support;

use support::cell::{cell, Cell, Color, Value};
use support::messages::Leaf;
use velto::bytes::Bytes;
use velto::Message;

/// The ten-byte varint of -1 as an `int32`, and of `i64::MIN` zigzag-encoded.
const ALL_ONES: [u8; 10] = [0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 1];

/// A key byte followed by the value's bytes.
fn keyed(key: u8, value: &[u8]) -> Vec<u8> {
    let mut bytes = vec![key];
    bytes.extend_from_slice(value);
    bytes
}

#[test]
fn each_member_round_trips_and_is_written_even_at_zero() {
    let cases: Vec<(Cell, Vec<u8>)> = vec![
        (cell(Value::Int(0)), vec![0x10, 0]),
        (cell(Value::Int(-1)), keyed(0x10, &ALL_ONES)),
        (cell(Value::Long(-1)), vec![0x18, 1]),
        (cell(Value::Long(i64::MIN)), keyed(0x18, &ALL_ONES)),
        (cell(Value::Real(0.0)), keyed(0x21, &0.0f64.to_le_bytes())),
        (
            cell(Value::Real(-0.0)),
            keyed(0x21, &(-0.0f64).to_le_bytes()),
        ),
        (
            cell(Value::Real(f64::INFINITY)),
            keyed(0x21, &f64::INFINITY.to_le_bytes()),
        ),
        (cell(Value::Flag(false)), vec![0x28, 0]),
        (cell(Value::Text(String::new())), vec![0x32, 0]),
        (
            cell(Value::Text("hé".into())),
            vec![0x32, 3, b'h', 0xc3, 0xa9],
        ),
        (cell(Value::Blob(Vec::new())), vec![0x3a, 0]),
        (cell(Value::Blob(vec![0, 0xff])), vec![0x3a, 2, 0, 0xff]),
        (cell(Value::Shared(Bytes::new())), vec![0x42, 0]),
        (
            cell(Value::Shared(Bytes::from_static(b"\x01\x02"))),
            vec![0x42, 2, 1, 2],
        ),
        (cell(Value::Color(Color::Red as i32)), vec![0x48, 0]),
        (cell(Value::Color(9)), vec![0x48, 9]),
        (
            cell(Value::Fixed(u32::MAX)),
            keyed(0x55, &u32::MAX.to_le_bytes()),
        ),
        (cell(Value::Leaf(Leaf {})), vec![0x5a, 0]),
        (
            Cell {
                name: "n".into(),
                value: Some(Value::Flag(true)),
            },
            vec![0x0a, 1, b'n', 0x28, 1],
        ),
    ];
    for (value, bytes) in cases {
        assert_eq!(value.encode_to_vec(), bytes, "{value:?}");
        assert_eq!(value.encoded_len(), bytes.len(), "{value:?}");
        let decoded = Cell::decode(&bytes[..]).unwrap();
        assert!(decoded == value, "{value:?}: {decoded:?}");
    }
    // Compared by bit pattern: the sign of a negative zero survives the round trip.
    let decoded = Cell::decode(&cell(Value::Real(-0.0)).encode_to_vec()[..]).unwrap();
    assert!(matches!(decoded.value, Some(Value::Real(real)) if real.is_sign_negative()));
}

#[test]
fn no_member_measures_zero_and_writes_nothing() {
    let empty = Cell::default();
    assert!(empty.value.is_none());
    assert_eq!(empty.encoded_len(), 0);
    assert!(empty.encode_to_vec().is_empty());
}

#[test]
fn the_last_member_on_the_wire_wins() {
    let cases: &[(&[u8], Value)] = &[
        (&[0x10, 7, 0x32, 1, b'x'], Value::Text("x".into())),
        (&[0x32, 1, b'x', 0x10, 7], Value::Int(7)),
        (
            &[0x3a, 1, 1, 0x42, 1, 2],
            Value::Shared(Bytes::from_static(b"\x02")),
        ),
        (&[0x42, 1, 2, 0x3a, 1, 1], Value::Blob(vec![1])),
        (&[0x5a, 0, 0x48, 2], Value::Color(Color::Blue as i32)),
        (&[0x48, 2, 0x5a, 0], Value::Leaf(Leaf {})),
        (&[0x28, 1, 0x0a, 1, b'n', 0x18, 3], Value::Long(-2)),
        // The same member twice: the last value replaces the first, bytes are not appended.
        (&[0x10, 1, 0x10, 2], Value::Int(2)),
        (&[0x32, 1, b'a', 0x32, 1, b'b'], Value::Text("b".into())),
        (&[0x3a, 1, 1, 0x3a, 1, 2], Value::Blob(vec![2])),
        (&[0x42, 1, 1, 0x42, 0], Value::Shared(Bytes::new())),
    ];
    for (bytes, last) in cases {
        let decoded = Cell::decode(*bytes).unwrap();
        assert!(
            decoded.value.as_ref() == Some(last),
            "{bytes:?}: {decoded:?}"
        );
    }
}

#[test]
fn merging_a_message_replaces_the_member_it_held() {
    let mut value = cell(Value::Text("old".into()));
    value
        .merge(&cell(Value::Fixed(5)).encode_to_vec()[..])
        .unwrap();
    assert!(value == cell(Value::Fixed(5)), "{value:?}");
    // A message without a member leaves the one held.
    value.merge(&[0x0a, 1, b'n'][..]).unwrap();
    assert!(
        value.value == Some(Value::Fixed(5)) && value.name == "n",
        "{value:?}"
    );
}

#[test]
fn clear_leaves_no_member() {
    let mut value = Cell {
        name: "n".into(),
        value: Some(Value::Shared(Bytes::from_static(b"x"))),
    };
    value.clear();
    assert!(value == Cell::default(), "{value:?}");
}

#[test]
fn debug_prints_enumeration_members_by_name_and_unknown_numbers_as_numbers() {
    let cases = [
        (Value::Color(Color::Blue as i32), "Color(Blue)"),
        (Value::Color(9), "Color(9)"),
        (Value::Color(-1), "Color(-1)"),
        (Value::Int(-4), "Int(-4)"),
        (Value::Real(-0.0), "Real(-0.0)"),
        (Value::Flag(true), "Flag(true)"),
        (Value::Text("a\"b".into()), "Text(\"a\\\"b\")"),
        (Value::Blob(vec![1, 2]), "Blob([1, 2])"),
        (
            Value::Shared(Bytes::from_static(b"x\x01")),
            "Shared(b\"x\\x01\")",
        ),
        (Value::Leaf(Leaf {}), "Leaf(Leaf)"),
    ];
    for (value, text) in cases {
        assert_eq!(format!("{value:?}"), text);
    }
    let value = Cell {
        name: "n".into(),
        value: Some(Value::Color(1)),
    };
    assert_eq!(
        format!("{value:?}"),
        "Cell { name: \"n\", value: Some(Color(Green)) }"
    );
    assert_eq!(
        format!("{:?}", Cell::default()),
        "Cell { name: \"\", value: None }"
    );
}

#[test]
fn a_failed_merge_of_a_new_member_keeps_the_old_one() {
    let cases: &[(Value, &[u8], &str)] = &[
        (
            Value::Int(7),
            &[0x32, 2, 0xff, 0xfe],
            "invalid string value: data is not UTF-8 encoded",
        ),
        (
            Value::Int(7),
            &[0x3a, 5, 1],
            "length prefix 5 exceeds the 1 remaining bytes",
        ),
        (
            Value::Text("hé".into()),
            &[0x12, 0],
            "invalid wire type: LengthDelimited (expected Varint)",
        ),
        (
            Value::Text("hé".into()),
            &[0x55, 1, 2],
            "buffer underflow: fewer than 4 bytes left for a fixed-width value",
        ),
        (
            Value::Blob(vec![1]),
            &[0x48, 0x80],
            "invalid varint: input ends inside it",
        ),
        (
            Value::Shared(Bytes::from_static(b"s")),
            &[0x20, 0],
            "invalid wire type: Varint (expected SixtyFourBit)",
        ),
        (
            Value::Color(2),
            &[0x5a, 1, 0x08],
            "invalid varint: input ends inside it",
        ),
        (
            Value::Leaf(Leaf {}),
            &[0x42, 1],
            "length prefix 1 exceeds the 0 remaining bytes",
        ),
    ];
    for (held, bytes, description) in cases {
        let mut value = cell(held.clone());
        let error = value.merge(*bytes).unwrap_err();
        assert_eq!(
            error.to_string(),
            format!("failed to decode message: Cell.value: {description}"),
            "{bytes:?}"
        );
        assert!(value.value.as_ref() == Some(held), "{bytes:?}: {value:?}");
    }
}

#[test]
fn a_failed_merge_of_the_held_text_member_leaves_it_empty() {
    // The held member is decoded in place, and a string that fails is left empty rather than
    // holding bytes that are not UTF-8.
    let mut value = cell(Value::Text("old".into()));
    let error = value.merge(&[0x32, 1, 0xff][..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        "failed to decode message: Cell.value: invalid string value: data is not UTF-8 encoded"
    );
    assert!(value.value == Some(Value::Text(String::new())), "{value:?}");
}
