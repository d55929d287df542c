//! What the printer writes, beyond the fields that interop.rs checks against protoc: its
//! layouts and the forms in which it differs from protoc on purpose.

use velto::text::{PrintOptions, TextFormat};

use crate::messages::{Inner, Node};

fn nested() -> Node {
    Node {
        child: Some(Box::new(Node {
            depth: 2,
            weights: vec![f32::MAX, 0.1],
            ..Node::default()
        })),
        depth: 1,
        ..Node::default()
    }
}

#[test]
fn layouts_follow_the_options() {
    let node = nested();
    assert_eq!(
        node.to_text(),
        "child {\n  depth: 2\n  weights: 3.4028235e+38\n  weights: 0.1\n}\ndepth: 1\n"
    );
    let wide = PrintOptions::new().indent(4).initial_level(1);
    assert_eq!(
        node.to_text_with(&wide),
        "    child {\n        depth: 2\n        weights: 3.4028235e+38\n        weights: 0.1\n    }\n    depth: 1\n"
    );
    let line = PrintOptions::new().single_line(true);
    assert_eq!(
        node.to_text_with(&line),
        "child { depth: 2 weights: 3.4028235e+38 weights: 0.1 } depth: 1"
    );
    assert_eq!(Inner::default().to_text_with(&line), "");
}

#[test]
fn a_proto_name_item_names_the_field_and_values_are_written_only_where_set() {
    let node = Node {
        r#type: velto::bytes::Bytes::from_static(b"\x00z"),
        ..Node::default()
    };
    assert_eq!(node.to_text(), "Payload: \"\\000z\"\n");
    assert_eq!(Node::default().to_text(), "");
}

#[test]
fn unknown_fields_are_left_out_when_asked() {
    use velto::Message;
    let bytes = crate::messages::full().encode_to_vec();
    let few = crate::messages::Few::decode(&bytes[..]).unwrap();
    let hidden = PrintOptions::new().unknown_fields(false);
    assert_eq!(few.to_text_with(&hidden), "needed: 3\n");
}
