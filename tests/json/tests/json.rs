//! Messages written to JSON and read back: the names, the forms of each type, presence,
//! oneofs, maps, nesting, the options and the errors.

use std::collections::{BTreeMap, HashMap};

use velto::json::{self, JsonOptions};
use velto_json_tests::{Choice, Color, Labels, Pick, Scalars, Tree};

fn scalars() -> Scalars {
    Scalars {
        i32_value: -5,
        i64_value: i64::MIN,
        u32_value: u32::MAX,
        u64_value: u64::MAX,
        f32_value: 1.5,
        f64_value: f64::NEG_INFINITY,
        flag: true,
        text: "é\"".into(),
        data: vec![0xfb, 0xff],
        shared: velto::bytes::Bytes::from_static(b"ab"),
        color: Color::Green as i32,
        other: "x".into(),
        seven: 8,
    }
}

#[test]
fn writes_every_scalar_form_in_declaration_order() {
    let text = json::to_string(&scalars()).unwrap();
    assert_eq!(
        text,
        r#"{"i32Value":-5,"i64Value":"-9223372036854775808","u32Value":4294967295,"#.to_owned()
            + r#""u64Value":"18446744073709551615","f32Value":1.5,"f64Value":"-Infinity","#
            + r#""flag":true,"text":"é\"","data":"+/8=","shared":"YWI=","color":"COLOR_GREEN","#
            + r#""renamed":"x","seven":8}"#
    );
    assert!(json::from_str::<Scalars>(&text).unwrap() == scalars());
    // serde's own entry points take the default options.
    assert_eq!(serde_json::to_string(&scalars()).unwrap(), text);
    assert!(serde_json::from_str::<Scalars>(&text).unwrap() == scalars());
}

#[test]
fn leaves_out_defaults_unless_asked() {
    let empty = Scalars::default();
    assert_eq!(json::to_string(&empty).unwrap(), "{}");
    let all = JsonOptions::new()
        .emit_defaults(true)
        .to_string(&empty)
        .unwrap();
    assert!(all.starts_with(r#"{"i32Value":0,"i64Value":"0","#), "{all}");
    assert!(
        all.ends_with(r#""color":"Red","renamed":"","seven":7}"#),
        "{all}"
    );
    let negative_zero = Scalars {
        f64_value: -0.0,
        ..Scalars::default()
    };
    assert_eq!(
        json::to_string(&negative_zero).unwrap(),
        r#"{"f64Value":-0.0}"#
    );
}

/// A JSON text and what the message read from it must hold.
type ReadCase = (&'static str, fn(&Scalars) -> bool);

#[test]
fn reads_the_accepted_forms_of_each_type() {
    let cases: &[ReadCase] = &[
        (r#"{"i32_value": 1e2}"#, |m| m.i32_value == 100),
        (r#"{"i32Value": "-3"}"#, |m| m.i32_value == -3),
        (r#"{"i32Value": 5.0}"#, |m| m.i32_value == 5),
        (r#"{"i64Value": 12}"#, |m| m.i64_value == 12),
        (r#"{"i64Value": "-9223372036854775808"}"#, |m| {
            m.i64_value == i64::MIN
        }),
        (r#"{"u64Value": "1e3"}"#, |m| m.u64_value == 1000),
        (r#"{"f32Value": "NaN"}"#, |m| m.f32_value.is_nan()),
        (r#"{"f64Value": "Infinity"}"#, |m| {
            m.f64_value == f64::INFINITY
        }),
        (r#"{"f64Value": "2.5"}"#, |m| m.f64_value == 2.5),
        (r#"{"data": "-_8"}"#, |m| m.data == [0xfb, 0xff]),
        (r#"{"data": "+/8="}"#, |m| m.data == [0xfb, 0xff]),
        (r#"{"color": "Blue"}"#, |m| m.color == -2),
        (r#"{"color": 7}"#, |m| m.color == 7),
        (r#"{"Original_Name": "o"}"#, |m| m.other == "o"),
        (r#"{"renamed": "r"}"#, |m| m.other == "r"),
        (r#"{"seven": null, "text": null}"#, |m| {
            m.seven == 7 && m.text.is_empty()
        }),
    ];
    for (text, check) in cases {
        let message: Scalars = json::from_str(text).unwrap_or_else(|e| panic!("{text}: {e}"));
        assert!(check(&message), "{text}");
    }
}

#[test]
fn refuses_values_that_do_not_fit_naming_the_path() {
    let cases = [
        (
            r#"{"i32Value": 2147483648}"#,
            "i32Value: not a value of type int32",
        ),
        (
            r#"{"i32Value": 1.5}"#,
            "i32Value: not a value of type int32",
        ),
        (
            r#"{"u32Value": -1}"#,
            "u32Value: not a value of type uint32",
        ),
        (
            r#"{"i32Value": "01"}"#,
            "i32Value: not a value of type int32",
        ),
        (
            r#"{"f32Value": 1e39}"#,
            "f32Value: not a value of type float",
        ),
        (
            r#"{"f64Value": "inf"}"#,
            "f64Value: not a value of type double",
        ),
        (r#"{"flag": "true"}"#, "flag: expected true or false"),
        (r#"{"text": 5}"#, "expected a string for text"),
        (r#"{"data": "abc!"}"#, "data: expected a base64 string"),
        (
            r#"{"color": "GREEN"}"#,
            r#"color: no value of the enumeration is named "GREEN""#,
        ),
        (
            r#"{"nope": 1}"#,
            "nope: no field of the message has this name",
        ),
        (
            r#"{"text": "a", "text": "b"}"#,
            "text: the field is given twice",
        ),
        (
            r#"{"Original_Name": "a", "renamed": "b"}"#,
            "renamed: the field is given twice",
        ),
        (
            r#"{"other": "a"}"#,
            "other: no field of the message has this name",
        ),
        (r#"[]"#, "an object for a message"),
    ];
    for (text, expected) in cases {
        let error = json::from_str::<Scalars>(text)
            .err()
            .unwrap_or_else(|| panic!("{text}"));
        assert!(error.to_string().contains(expected), "{text}: {error}");
    }
}

#[test]
fn ignores_unknown_fields_and_enum_names_when_asked() {
    let options = JsonOptions::new().ignore_unknown_fields(true);
    let message: Labels = options
        .from_str(r#"{"extra": {"deep": [1, {"x": null}]}, "colors": ["Red", "PURPLE", "Blue"]}"#)
        .unwrap();
    assert_eq!(message.colors, [0, -2]);
    let message: Scalars = options
        .from_str(r#"{"color": "PURPLE", "seven": 1}"#)
        .unwrap();
    assert_eq!((message.color, message.seven), (0, 1));
}

#[test]
fn presence_and_repeated_fields() {
    let message = Labels {
        maybe: Some(0),
        name: String::new(),
        numbers: vec![1, -2],
        colors: vec![0, 5],
        words: vec![],
    };
    let text = json::to_string(&message).unwrap();
    assert_eq!(
        text,
        r#"{"maybe":"0","name":"","numbers":[1,-2],"colors":["Red",5]}"#
    );
    assert!(json::from_str::<Labels>(&text).unwrap() == message);
    let cleared: Labels = json::from_str(r#"{"maybe": null, "numbers": null}"#).unwrap();
    assert!(cleared == Labels::default());
    let error = json::from_str::<Labels>(r#"{"numbers": [1, null]}"#).unwrap_err();
    assert!(
        error
            .to_string()
            .contains("numbers[1]: null is not a value"),
        "{error}"
    );
}

#[test]
fn a_oneof_holds_one_member() {
    let nested = Choice {
        pick: Some(Pick::Nested(Box::new(Tree {
            label: "t".into(),
            ..Tree::default()
        }))),
        after: true,
    };
    let text = json::to_string(&nested).unwrap();
    assert_eq!(text, r#"{"inner":{"label":"t"},"after":true}"#);
    assert!(json::from_str::<Choice>(&text).unwrap() == nested);
    let zero = Choice {
        pick: Some(Pick::BigNumber(0)),
        after: false,
    };
    assert_eq!(json::to_string(&zero).unwrap(), r#"{"bigNumber":"0"}"#);
    let read: Choice = json::from_str(r#"{"big_number": null, "word": "w"}"#).unwrap();
    assert!(read.pick == Some(Pick::Word("w".into())));
    let error = json::from_str::<Choice>(r#"{"word": "w", "bigNumber": 1}"#).unwrap_err();
    assert!(
        error
            .to_string()
            .contains("bigNumber: a second member of a oneof"),
        "{error}"
    );
}

#[test]
fn maps_key_by_text_in_key_order() {
    let mut tree = Tree::default();
    tree.named.insert(
        "b".into(),
        Tree {
            label: "B".into(),
            ..Tree::default()
        },
    );
    tree.named.insert("a".into(), Tree::default());
    tree.colors = BTreeMap::from([(-1, 1), (10, 0)]);
    tree.flags = HashMap::from([(true, vec![1]), (false, vec![])]);
    tree.weights = BTreeMap::from([(3, 0.5)]);
    let text = json::to_string(&tree).unwrap();
    assert_eq!(
        text,
        r#"{"named":{"a":{},"b":{"label":"B"}},"colors":{"-1":"COLOR_GREEN","10":"Red"},"#
            .to_owned()
            + r#""flags":{"false":"","true":"AQ=="},"weights":{"3":0.5}}"#
    );
    assert!(json::from_str::<Tree>(&text).unwrap() == tree);
    for (text, expected) in [
        (
            r#"{"colors": {"x": "Red"}}"#,
            r#"colors["x"]: not a key of this map"#,
        ),
        (
            r#"{"flags": {"yes": ""}}"#,
            r#"flags["yes"]: not a key of this map"#,
        ),
        (
            r#"{"weights": {"1": null}}"#,
            r#"weights["1"]: null is not a value"#,
        ),
        (
            r#"{"children": [{}, {"label": 1}]}"#,
            "a string for children[1].label",
        ),
    ] {
        let error = json::from_str::<Tree>(text).unwrap_err();
        assert!(error.to_string().contains(expected), "{text}: {error}");
    }
}

#[test]
fn nesting_stops_at_the_recursion_limit() {
    let depth = |n: usize| "{\"parent\":".repeat(n) + "{}" + &"}".repeat(n);
    assert!(json::from_str::<Tree>(&depth(99)).is_ok());
    let error = json::from_str::<Tree>(&depth(100)).unwrap_err();
    assert!(
        error.to_string().contains("recursion limit reached"),
        "{error}"
    );
    let shallow = JsonOptions::new().recursion_limit(3);
    assert!(shallow.from_str::<Tree>(&depth(2)).is_ok());
    assert!(shallow.from_str::<Tree>(&depth(3)).is_err());
    // Arrays count as a level too.
    assert!(shallow
        .from_str::<Tree>(r#"{"children":[{"children":[{}]}]}"#)
        .is_err());
}

#[test]
fn null_at_the_top_and_trailing_text_are_errors() {
    let error = json::from_str::<Tree>("null").unwrap_err();
    assert!(error.to_string().contains("null is no message"), "{error}");
    assert!(json::from_str::<Tree>("{} {}").is_err());
}
