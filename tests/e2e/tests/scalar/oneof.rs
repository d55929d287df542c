//! `#[derive(Oneof)]` on an enum of scalar variants: each variant is always written when it is
//! selected, merging replaces another variant only when the value decodes, and `Debug` prints
//! the variant with its value.

use velto::bytes::Bytes;
use velto::encoding::{self, wire_type::WireType, DecodeContext};

use crate::messages::Color;

#[derive(Clone, PartialEq, velto::Oneof)]
enum Value {
    #[velto(int32, tag = "1")]
    Int(i32),
    #[velto(string, tag = "2")]
    Text(String),
    #[velto(enumeration = "Color", tag = "3")]
    Color(i32),
    #[velto(bytes = "bytes", tag = "4")]
    Blob(Bytes),
    #[velto(double, tag = "5", default = "1.5")]
    Real(f64),
    #[velto(sint64, tag = "7")]
    Big(i64),
}

fn merge(
    field: &mut Option<Value>,
    tag: u32,
    wire_type: WireType,
    bytes: &[u8],
) -> Result<(), velto::DecodeError> {
    let mut buf = bytes;
    Value::merge(field, tag, wire_type, &mut buf, DecodeContext::default())
}

#[test]
fn every_variant_is_written_even_at_zero() {
    let cases = [
        (Value::Int(0), vec![0x08, 0x00]),
        (Value::Text(String::new()), vec![0x12, 0x00]),
        (Value::Color(Color::Blue as i32), vec![0x18, 0x02]),
        (
            Value::Blob(Bytes::from_static(b"\xff")),
            vec![0x22, 0x01, 0xff],
        ),
        (Value::Real(1.5), {
            let mut bytes = vec![0x29];
            bytes.extend_from_slice(&1.5f64.to_le_bytes());
            bytes
        }),
        (Value::Big(-1), vec![0x38, 0x01]),
    ];
    for (value, expected) in cases {
        let mut buf = Vec::new();
        value.encode(&mut buf);
        assert_eq!(buf, expected, "{value:?}");
        assert_eq!(value.encoded_len(), expected.len());
    }
}

#[test]
fn merge_replaces_another_variant_only_when_the_value_decodes() {
    let mut field = None;
    merge(&mut field, 7, WireType::Varint, &[0x03]).unwrap();
    assert_eq!(field, Some(Value::Big(-2)));

    let mut text = Vec::new();
    encoding::string::encode(2, &"hé".to_string(), &mut text);
    merge(&mut field, 2, WireType::LengthDelimited, &text[1..]).unwrap();
    assert_eq!(field, Some(Value::Text("hé".into())));

    // A value that does not decode leaves the held variant as it was.
    let error = merge(&mut field, 1, WireType::LengthDelimited, &[0x00]).unwrap_err();
    assert!(error.to_string().contains("invalid wire type"), "{error}");
    let error = merge(&mut field, 3, WireType::Varint, &[0x80]).unwrap_err();
    assert!(error.to_string().contains("invalid varint"), "{error}");
    assert_eq!(field, Some(Value::Text("hé".into())));

    // The same variant merges in place: the last value wins.
    merge(&mut field, 2, WireType::LengthDelimited, &[0x01, b'z']).unwrap();
    assert_eq!(field, Some(Value::Text("z".into())));
    merge(&mut field, 4, WireType::LengthDelimited, &[0x00]).unwrap();
    assert_eq!(field, Some(Value::Blob(Bytes::new())));
}

#[test]
fn debug_prints_the_variant_and_its_value() {
    let cases = [
        (Value::Int(-4), "Int(-4)"),
        (Value::Text("a\"b".into()), "Text(\"a\\\"b\")"),
        (Value::Color(2), "Color(Blue)"),
        (Value::Color(9), "Color(9)"),
        (Value::Blob(Bytes::from_static(b"x")), "Blob(b\"x\")"),
        (Value::Real(-0.0), "Real(-0.0)"),
    ];
    for (value, text) in cases {
        assert_eq!(format!("{value:?}"), text);
    }
}
