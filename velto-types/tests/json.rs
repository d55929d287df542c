//! The JSON forms of the well-known types through velto's JSON options: each form written
//! and read, the inputs each refuses, and `Any` through a type registry.

use std::fmt::Debug;

use velto::json::{JsonMessage, JsonOptions};
use velto::{Message, Name, TypeRegistry};
use velto_types::value::Kind;
use velto_types::{
    Any, BoolValue, BytesValue, DoubleValue, Duration, Empty, FieldMask, FloatValue, Int32Value,
    Int64Value, ListValue, StringValue, Struct, Timestamp, UInt32Value, UInt64Value, Value,
};

/// A message of the caller's own, whose JSON form the derive writes.
#[derive(Clone, PartialEq, velto::Message)]
struct Point {
    #[velto(int32, tag = "1")]
    x: i32,
    #[velto(message, optional, tag = "2")]
    when: Option<Timestamp>,
}

impl Name for Point {
    const PACKAGE: &'static str = "geo";
    const NAME: &'static str = "Point";
}

/// Writes `value`, checks the text, and reads it back.
fn round_trip<M: JsonMessage + Default + PartialEq + Debug>(value: M, text: &str) {
    round_trip_with(&JsonOptions::new(), value, text);
}

fn round_trip_with<M: JsonMessage + Default + PartialEq + Debug>(
    options: &JsonOptions<'_>,
    value: M,
    text: &str,
) {
    assert_eq!(options.to_string(&value).unwrap(), text);
    assert_eq!(options.from_str::<M>(text).unwrap(), value, "{text}");
}

/// The error text of reading `text` as an `M`.
fn read_error<M: JsonMessage + Default + Debug>(options: &JsonOptions<'_>, text: &str) -> String {
    match options.from_str::<M>(text) {
        Ok(value) => panic!("{text} was read as {value:?}"),
        Err(error) => error.to_string(),
    }
}

fn write_error<M: JsonMessage>(value: &M) -> String {
    match JsonOptions::new().to_string(value) {
        Ok(text) => panic!("written as {text}"),
        Err(error) => error.to_string(),
    }
}

#[test]
fn every_form_is_written_and_read_back() {
    round_trip(
        Timestamp::new(1, 10_000_000),
        r#""1970-01-01T00:00:01.010Z""#,
    );
    round_trip(Duration::new(-1, -500_000_000), r#""-1.500s""#);
    round_trip(
        FieldMask {
            paths: vec!["foo_bar".into(), "baz.qux_quux".into()],
        },
        r#""fooBar,baz.quxQuux""#,
    );
    round_trip(Empty {}, "{}");
    round_trip(DoubleValue { value: 1.5 }, "1.5");
    round_trip(
        DoubleValue {
            value: f64::NEG_INFINITY,
        },
        r#""-Infinity""#,
    );
    round_trip(FloatValue { value: 0.1 }, "0.1");
    round_trip(Int64Value { value: i64::MIN }, r#""-9223372036854775808""#);
    round_trip(UInt64Value { value: u64::MAX }, r#""18446744073709551615""#);
    round_trip(Int32Value { value: -5 }, "-5");
    round_trip(UInt32Value { value: 5 }, "5");
    round_trip(BoolValue { value: true }, "true");
    round_trip(
        StringValue {
            value: "é\"".into(),
        },
        r#""é\"""#,
    );
    round_trip(
        BytesValue {
            value: b"\xfb\xff".to_vec(),
        },
        r#""+/8=""#,
    );
    let object: Struct = [
        ("n", Value::null()),
        (
            "list",
            Value::from(vec![Value::from(1.5), Value::from("x")]),
        ),
        ("nested", Value::from(Struct::from_iter([("t", true)]))),
    ]
    .into_iter()
    .collect();
    round_trip(
        object.clone(),
        r#"{"list":[1.5,"x"],"n":null,"nested":{"t":true}}"#,
    );
    round_trip(
        Value::from(object),
        r#"{"list":[1.5,"x"],"n":null,"nested":{"t":true}}"#,
    );
    round_trip(
        ListValue::from_iter([Value::null(), Value::from(2.0)]),
        "[null,2.0]",
    );
}

#[test]
fn inputs_in_other_forms_are_read() {
    let options = JsonOptions::new();
    let read = [
        (r#""1970-01-01T08:00:00+08:00""#, Timestamp::new(0, 0)),
        (
            r#""1970-01-01T00:00:00.5Z""#,
            Timestamp::new(0, 500_000_000),
        ),
    ];
    for (text, value) in read {
        assert_eq!(
            options.from_str::<Timestamp>(text).unwrap(),
            value,
            "{text}"
        );
    }
    assert_eq!(options.from_str::<Int64Value>("5").unwrap().value, 5);
    assert_eq!(options.from_str::<Int32Value>(r#""7""#).unwrap().value, 7);
    assert_eq!(
        options.from_str::<BytesValue>(r#""-_8""#).unwrap().value,
        b"\xfb\xff"
    );
    assert_eq!(options.from_str::<Value>("null").unwrap(), Value::null());
    assert_eq!(options.from_str::<Value>("3").unwrap(), Value::from(3.0));
    // Top-level null holds no message: only a type whose form includes null reads it.
    assert!(options.from_str::<Struct>("null").is_err());
    let ignoring = JsonOptions::new().ignore_unknown_fields(true);
    assert_eq!(
        ignoring.from_str::<Empty>(r#"{"a":[1]}"#).unwrap(),
        Empty {}
    );
}

/// Reads a text as one type and answers the error.
type Reader = fn(&JsonOptions<'_>, &str) -> String;

#[test]
fn bad_inputs_are_refused_with_what_was_expected() {
    let options = JsonOptions::new();
    let cases: [(Reader, &str, &str); 14] = [
        (
            read_error::<Timestamp>,
            r#""1970-01-01t00:00:00Z""#,
            "invalid RFC 3339 timestamp",
        ),
        (
            read_error::<Timestamp>,
            r#""0000-12-31T23:59:59Z""#,
            "invalid RFC 3339",
        ),
        (read_error::<Timestamp>, "0", "an RFC 3339 timestamp"),
        (read_error::<Duration>, r#""1""#, "invalid duration"),
        (
            read_error::<Duration>,
            r#""315576000001s""#,
            "duration out of range",
        ),
        (
            read_error::<FieldMask>,
            r#""foo,bar_bar""#,
            "has no JSON form",
        ),
        (
            read_error::<Empty>,
            r#"{"a":1}"#,
            "a: no field of the message has this name",
        ),
        (read_error::<Int32Value>, "1.5", ""),
        (read_error::<UInt32Value>, "-1", ""),
        (read_error::<BoolValue>, r#""true""#, ""),
        (read_error::<Struct>, "[1]", "an object"),
        (read_error::<ListValue>, "{}", "an array"),
        (read_error::<Struct>, r#"{"a":{"b":[}}"#, ""),
        (read_error::<Value>, "nan", ""),
    ];
    for (read, text, expected) in cases {
        let error = read(&options, text);
        assert!(error.contains(expected), "{text}: {error}");
    }
    let nested = format!("{}{}", "[".repeat(101), "]".repeat(101));
    assert!(read_error::<Value>(&options, &nested).contains("recursion limit"));
    let shallow = JsonOptions::new().recursion_limit(2);
    assert!(read_error::<Value>(&shallow, r#"{"a":{"b":[1]}}"#).contains("a.b: recursion limit"));
    assert!(shallow.from_str::<Value>(r#"{"a":{"b":1}}"#).is_ok());
}

#[test]
fn values_without_a_json_form_are_not_written() {
    let cases = [
        (
            write_error(&Timestamp::new(-62_135_596_801, 0)),
            "timestamp out of range",
        ),
        (
            write_error(&Duration {
                seconds: 1,
                nanos: -1,
            }),
            "duration out of range",
        ),
        (
            write_error(&Duration::new(315_576_000_001, 0)),
            "duration out of range",
        ),
        (
            write_error(&FieldMask {
                paths: vec!["fooBar".into()],
            }),
            "has no JSON form",
        ),
        (write_error(&Value::default()), "without a kind"),
        (
            write_error(&Value::from(f64::NAN)),
            "cannot hold the number NaN",
        ),
        (
            write_error(&ListValue::from_iter([f64::INFINITY])),
            "cannot hold the number inf",
        ),
    ];
    for (error, expected) in cases {
        assert!(error.contains(expected), "{error}");
    }
}

#[test]
fn an_any_holds_a_registered_message_beside_its_type() {
    let registry = TypeRegistry::builder().register::<Point>().build();
    for (url, found) in [
        ("type.googleapis.com/geo.Point", true),
        ("a/b/geo.Point", true),
        ("/geo.Point", true),
        ("geo.Point", false),
        ("type.googleapis.com/geo.Point/", false),
        ("type.googleapis.com/Point", false),
    ] {
        assert_eq!(registry.find(url).is_some(), found, "{url}");
    }
    let options = JsonOptions::new().registry(&registry);
    let point = Point {
        x: 3,
        when: Some(Timestamp::new(0, 0)),
    };
    round_trip_with(
        &options,
        Any::pack(&point),
        r#"{"@type":"type.googleapis.com/geo.Point","x":3,"when":"1970-01-01T00:00:00Z"}"#,
    );
    let type_last = r#"{"x":3,"@type":"example.com/geo.Point"}"#;
    let any = options.from_str::<Any>(type_last).unwrap();
    assert_eq!(any.type_url, "example.com/geo.Point");
    assert_eq!(any.unpack::<Point>().unwrap(), Point { x: 3, when: None });
    round_trip_with(&options, Any::default(), "{}");
    round_trip_with(
        &options,
        Any::pack(&Empty {}),
        r#"{"@type":"type.googleapis.com/google.protobuf.Empty"}"#,
    );
    let errors = [
        (
            r#"{"@type":"type.googleapis.com/geo.Line"}"#,
            "names no type",
        ),
        (r#"{"@type":"geo.Point"}"#, "names no type"),
        (r#"{"x":3}"#, "has no \"@type\""),
        (r#"{"@type":5}"#, "is not a string"),
        (r#"{"@type":"x/geo.Point","y":1}"#, "y: no field"),
        (r#"{"@type":"x/geo.Point","x":"a"}"#, ""),
    ];
    for (text, expected) in errors {
        let error = read_error::<Any>(&options, text);
        assert!(error.contains(expected), "{text}: {error}");
    }
    let unregistered = JsonOptions::new();
    assert!(write_error_with(&unregistered, &Any::pack(&point)).contains("names no type"));
    let broken = Any {
        value: vec![0x08],
        ..Any::pack(&point)
    };
    assert!(write_error_with(&options, &broken).contains("does not decode as geo.Point"));
}

fn write_error_with<M: JsonMessage>(options: &JsonOptions<'_>, value: &M) -> String {
    match options.to_string(value) {
        Ok(text) => panic!("written as {text}"),
        Err(error) => error.to_string(),
    }
}

#[test]
fn an_any_holds_a_well_known_type_under_value() {
    let options = JsonOptions::new();
    round_trip(
        Any::pack(&Duration::new(1, 500_000_000)),
        r#"{"@type":"type.googleapis.com/google.protobuf.Duration","value":"1.500s"}"#,
    );
    round_trip(
        Any::pack(&Value::from(Struct::from_iter([("a", 1.0)]))),
        r#"{"@type":"type.googleapis.com/google.protobuf.Value","value":{"a":1.0}}"#,
    );
    let inner = Any::pack(&Int64Value { value: 7 });
    round_trip(
        Any::pack(&inner),
        concat!(
            r#"{"@type":"type.googleapis.com/google.protobuf.Any","value":"#,
            r#"{"@type":"type.googleapis.com/google.protobuf.Int64Value","value":"7"}}"#
        ),
    );
    let extra = r#"{"@type":"x/google.protobuf.Int32Value","value":1,"other":2}"#;
    assert!(read_error::<Any>(&options, extra).contains("other: an Any of a well-known type"));
    let ignoring = JsonOptions::new().ignore_unknown_fields(true);
    assert_eq!(
        ignoring.from_str::<Any>(extra).unwrap(),
        Any {
            type_url: "x/google.protobuf.Int32Value".into(),
            value: Int32Value { value: 1 }.encode_to_vec(),
        }
    );
    let missing = r#"{"@type":"x/google.protobuf.Timestamp"}"#;
    assert!(read_error::<Any>(&options, missing).contains("has no \"value\""));
    let wrong = r#"{"@type":"x/google.protobuf.Timestamp","value":"soon"}"#;
    assert!(read_error::<Any>(&options, wrong).contains("value: invalid RFC 3339"));
    let innermost = r#"{"@type":"x/google.protobuf.Duration","value":"1s"}"#.to_string();
    let deep = (0..100).fold(innermost, |inner, _| {
        format!(r#"{{"@type":"x/google.protobuf.Any","value":{inner}}}"#)
    });
    assert!(read_error::<Any>(&options, &deep).contains("recursion limit"));
    let value = Value {
        kind: Some(Kind::NumberValue(f64::NAN)),
    };
    assert!(write_error(&Any::pack(&value)).contains("cannot hold the number NaN"));
}

/// Fields of well-known types in a message of the caller's own.
#[derive(Clone, PartialEq, velto::Message)]
struct Holder {
    #[velto(message, optional, tag = "1")]
    value: Option<Value>,
    #[velto(enumeration = "velto_types::NullValue", optional, tag = "2")]
    null: Option<i32>,
    #[velto(message, optional, tag = "3")]
    wrapped: Option<Int64Value>,
    #[velto(message, repeated, tag = "4")]
    values: Vec<Value>,
    #[velto(message, optional, tag = "5")]
    any: Option<Any>,
}

#[test]
fn null_is_a_value_of_value_and_null_value_fields_and_unsets_the_others() {
    let holder: Holder =
        serde_json::from_str(r#"{"value":null,"null":null,"wrapped":null,"values":[null,1]}"#)
            .unwrap();
    assert_eq!(holder.value, Some(Value::null()));
    assert_eq!(holder.null, Some(0));
    assert_eq!(holder.wrapped, None);
    assert_eq!(holder.values, [Value::null(), Value::from(1.0)]);
    assert_eq!(
        serde_json::to_string(&holder).unwrap(),
        r#"{"value":null,"null":null,"values":[null,1.0]}"#
    );
    let with_any = Holder {
        any: Some(Any::pack(&Timestamp::new(0, 0))),
        ..Holder::default()
    };
    let text = serde_json::to_string(&with_any).unwrap();
    assert_eq!(
        text,
        r#"{"any":{"@type":"type.googleapis.com/google.protobuf.Timestamp","value":"1970-01-01T00:00:00Z"}}"#
    );
    assert_eq!(serde_json::from_str::<Holder>(&text).unwrap(), with_any);
    let error = serde_json::from_str::<Holder>(r#"{"wrapped":"x"}"#).unwrap_err();
    assert!(error.to_string().contains("wrapped"), "{error}");
    // A number that NullValue does not name stays a number, and reads back the same.
    let unnamed = Holder {
        null: Some(1),
        ..Holder::default()
    };
    let text = serde_json::to_string(&unnamed).unwrap();
    assert_eq!(text, r#"{"null":1}"#);
    assert_eq!(serde_json::from_str::<Holder>(&text).unwrap(), unnamed);
}
