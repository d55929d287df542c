//! `Any` in the text format: written expanded when the options' registry has the type it
//! holds, by its fields otherwise, and its expanded form read back through the registry.

use velto::text::{ParseOptions, PrintOptions, TextFormat};
use velto::{Name, TypeRegistry};
use velto_types::{Any, Duration};

/// A message of the caller's own, holding an `Any`.
#[derive(Clone, PartialEq, velto::Message)]
struct Envelope {
    #[velto(message, optional, tag = "1")]
    payload: Option<Any>,
    #[velto(int32, tag = "2")]
    id: i32,
}

impl Name for Envelope {
    const PACKAGE: &'static str = "post";
    const NAME: &'static str = "Envelope";
}

fn registry() -> TypeRegistry {
    TypeRegistry::builder()
        .register_all(velto_types::register_types)
        .register::<Envelope>()
        .build()
}

fn envelope(payload: Any) -> Envelope {
    Envelope {
        payload: Some(payload),
        id: 7,
    }
}

const EXPANDED: &str = "payload {\n  [type.googleapis.com/google.protobuf.Duration] {\n    \
                        seconds: 3\n  }\n}\nid: 7\n";

#[test]
fn an_any_is_written_expanded_through_the_registry_and_read_back() {
    let registry = registry();
    let message = envelope(Any::pack(&Duration {
        seconds: 3,
        nanos: 0,
    }));
    let printed = message.to_text_with(&PrintOptions::new().registry(&registry));
    assert_eq!(printed, EXPANDED);
    let options = ParseOptions::new().registry(&registry);
    let read = Envelope::from_text_with(&printed, &options).unwrap();
    assert!(read == message);
    // An Any inside an Any, on one line, and the `:` and `<>` that a message allows.
    let outer = Any::pack(&message);
    let line = outer.to_text_with(&PrintOptions::new().registry(&registry).single_line(true));
    assert_eq!(
        line,
        "[type.googleapis.com/post.Envelope] { payload { \
         [type.googleapis.com/google.protobuf.Duration] { seconds: 3 } } id: 7 }"
    );
    assert!(Any::from_text_with(&line, &options).unwrap() == outer);
    let angled = "[type.googleapis.com/google.protobuf.Duration]: < seconds: 3 >";
    assert_eq!(
        Any::from_text_with(angled, &options).unwrap(),
        message.payload.unwrap()
    );
}

#[test]
fn an_any_whose_type_is_unknown_or_whose_value_does_not_decode_is_written_by_its_fields() {
    let registry = registry();
    let with_registry = PrintOptions::new().registry(&registry);
    let duration = Any::pack(&Duration {
        seconds: 3,
        nanos: 0,
    });
    let unknown = Any {
        type_url: "type.googleapis.com/geo.Point".to_owned(),
        value: vec![0x08, 0x01],
    };
    let broken = Any {
        type_url: "type.googleapis.com/google.protobuf.Duration".to_owned(),
        value: vec![0x08],
    };
    let cases = [
        (
            &duration,
            &PrintOptions::new(),
            "type.googleapis.com/google.protobuf.Duration",
            "\\010\\003",
        ),
        (
            &unknown,
            &with_registry,
            "type.googleapis.com/geo.Point",
            "\\010\\001",
        ),
        (
            &broken,
            &with_registry,
            "type.googleapis.com/google.protobuf.Duration",
            "\\010",
        ),
    ];
    for (any, options, url, value) in cases {
        let text = format!("type_url: \"{url}\"\nvalue: \"{value}\"\n");
        assert_eq!(any.to_text_with(options), text);
        assert_eq!(&Any::from_text(&text).unwrap(), any);
    }
    assert_eq!(Any::default().to_text_with(&with_registry), "");
}

#[test]
fn the_expanded_form_needs_a_registry_that_has_the_type() {
    let registry = registry();
    let options = ParseOptions::new().registry(&registry);
    let cases = [
        (
            "[type.googleapis.com/google.protobuf.Duration] { seconds: 3 }",
            &ParseOptions::new(),
            "1:46: Could not find type \"type.googleapis.com/google.protobuf.Duration\" stored \
             in google.protobuf.Any.",
        ),
        (
            "[type.googleapis.com/geo.Point] { x: 1 }",
            &options,
            "1:31: Could not find type \"type.googleapis.com/geo.Point\" stored in \
             google.protobuf.Any.",
        ),
        (
            "[google.protobuf.Duration] { seconds: 3 }",
            &options,
            "1:26: Invalid type URL \"google.protobuf.Duration\" for google.protobuf.Any: it \
             has no \"/\".",
        ),
        (
            "[type.googleapis.com/google.protobuf.Duration] { minutes: 3 }",
            &options,
            "1:50: Message type \"Duration\" has no field named \"minutes\".",
        ),
        (
            "kind: 1",
            &options,
            "1:1: Message type \"Any\" has no field named \"kind\".",
        ),
    ];
    for (text, options, error) in cases {
        let read = Any::from_text_with(text, options);
        assert_eq!(read.unwrap_err().to_string(), error, "{text}");
    }
}

#[test]
fn the_expanded_form_counts_against_the_recursion_limit() {
    let registry = registry();
    let nested = "[type.googleapis.com/post.Envelope] { payload { \
                  [type.googleapis.com/google.protobuf.Duration] { seconds: 3 } } }";
    let shallow = ParseOptions::new().registry(&registry).recursion_limit(2);
    assert!(Any::from_text_with(nested, &shallow).is_err());
    let deep = ParseOptions::new().registry(&registry).recursion_limit(3);
    assert!(Any::from_text_with(nested, &deep).is_ok());
}
