//! Group fields compiled by the real compiler: the group wire form for each label, groups inside
//! groups and messages, merging, the recursion limit across groups and messages, and malformed
//! groups reported with the field path.

mod support;

use support::messages::Leaf;
use velto::encoding::DecodeContext;
use velto::Message;

/// The body of a group: a nested message and a group of its own.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Entry {
    #[velto(message, tag = "1")]
    pub leaf: Option<Leaf>,
    #[velto(group, repeated, tag = "2")]
    pub marks: Vec<Leaf>,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Document {
    #[velto(group, tag = "1")]
    pub single: Option<Entry>,
    #[velto(group, repeated)]
    pub many: Vec<Entry>,
    #[velto(group, required, boxed)]
    pub always: Box<Entry>,
}

/// Groups and messages nested alternately, each boxed.
#[derive(Clone, PartialEq, velto::Message)]
pub struct GroupNode {
    #[velto(group, boxed, tag = "1")]
    pub group: Option<Box<GroupNode>>,
    #[velto(message, boxed, tag = "2")]
    pub message: Option<Box<GroupNode>>,
}

/// A chain of `depth` nodes below the root, in groups and messages by turns.
fn chain(depth: usize) -> GroupNode {
    let mut node = GroupNode::default();
    for level in 0..depth {
        let inner = Some(Box::new(node));
        node = if level % 2 == 0 {
            GroupNode {
                group: inner,
                message: None,
            }
        } else {
            GroupNode {
                group: None,
                message: inner,
            }
        };
    }
    node
}

fn entry_with_leaf() -> Entry {
    Entry {
        leaf: Some(Leaf {}),
        marks: Vec::new(),
    }
}

#[test]
fn each_label_in_the_group_wire_form() {
    assert_eq!(
        Document::default().encode_to_vec(),
        [0x1b, 0x1c],
        "a required group is written even when empty"
    );
    let document = Document {
        single: Some(entry_with_leaf()),
        many: vec![Entry::default(), entry_with_leaf()],
        always: Box::new(Entry {
            leaf: None,
            marks: vec![Leaf {}, Leaf {}],
        }),
    };
    let bytes = document.encode_to_vec();
    assert_eq!(
        bytes,
        [
            0x0b, 0x0a, 0, 0x0c, // single { leaf {} }
            0x13, 0x14, // many {}
            0x13, 0x0a, 0, 0x14, // many { leaf {} }
            0x1b, 0x13, 0x14, 0x13, 0x14, 0x1c, // always { marks {} marks {} }
        ]
    );
    assert_eq!(document.encoded_len(), bytes.len());
    assert!(Document::decode(&bytes[..]).unwrap() == document);
    assert_eq!(
        format!("{document:?}"),
        "Document { single: Some(Entry { leaf: Some(Leaf), marks: [] }), \
         many: [Entry { leaf: None, marks: [] }, Entry { leaf: Some(Leaf), marks: [] }], \
         always: Entry { leaf: None, marks: [Leaf, Leaf] } }"
    );

    let mut cleared = document.clone();
    cleared.clear();
    assert!(cleared == Document::default());
}

#[test]
fn a_group_that_comes_twice_is_merged() {
    // single { leaf {} } then single { marks {} }, always { marks {} } twice.
    let bytes = [
        0x0b, 0x0a, 0, 0x0c, 0x0b, 0x13, 0x14, 0x0c, 0x1b, 0x13, 0x14, 0x1c, 0x1b, 0x13, 0x14, 0x1c,
    ];
    let document = Document::decode(&bytes[..]).unwrap();
    assert!(
        document.single
            == Some(Entry {
                leaf: Some(Leaf {}),
                marks: vec![Leaf {}],
            }),
        "{document:?}"
    );
    assert_eq!(document.always.marks.len(), 2);
}

#[test]
fn recursion_through_groups_and_messages_is_bounded() {
    let limit = DecodeContext::DEFAULT_RECURSION_LIMIT as usize;
    let deepest = chain(limit);
    assert!(GroupNode::decode(&deepest.encode_to_vec()[..]).unwrap() == deepest);

    let error = GroupNode::decode(&chain(limit + 1).encode_to_vec()[..]).unwrap_err();
    let text = error.to_string();
    assert!(text.ends_with(": recursion limit reached"), "{text}");
    assert_eq!(text.matches("GroupNode.group: ").count(), 51);
    assert_eq!(text.matches("GroupNode.message: ").count(), 50);

    let three = DecodeContext::with_recursion_limit(3);
    let bytes = chain(3).encode_to_vec();
    assert!(GroupNode::decode_with_context(&bytes[..], three).unwrap() == chain(3));
    assert!(GroupNode::decode_with_context(&chain(4).encode_to_vec()[..], three).is_err());
}

#[test]
fn start_group_keys_far_past_the_limit_fail_without_overflowing_the_stack() {
    let bytes = vec![0x0b; 1_000_000];
    let error = GroupNode::decode(&bytes[..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        format!(
            "failed to decode message: {}recursion limit reached",
            "GroupNode.group: ".repeat(101)
        )
    );
}

#[test]
fn malformed_groups_are_errors_with_the_field_path() {
    let cases: &[(&[u8], &str)] = &[
        (
            &[0x0a, 0x00],
            "Document.single: invalid wire type: LengthDelimited (expected StartGroup)",
        ),
        (
            &[0x10, 0x00],
            "Document.many: invalid wire type: Varint (expected StartGroup)",
        ),
        (
            &[0x0b],
            "Document.single: unterminated group: input ends before the end-group key of field 1",
        ),
        (
            &[0x0b, 0x0a, 0],
            "Document.single: unterminated group: input ends before the end-group key of field 1",
        ),
        (
            &[0x0b, 0x14],
            "Document.single: end-group key of field 2 inside the group of field 1",
        ),
        (
            &[0x1b, 0x13, 0x1c],
            "Document.always: Entry.marks: end-group key of field 3 inside the group of field 2",
        ),
        (
            &[0x0b, 0x18, 0x00, 0x0a, 0x05],
            "Document.single: Entry.leaf: length prefix 5 exceeds the 0 remaining bytes",
        ),
        (&[0x0c], "end-group key of field 1 with no group open"),
    ];
    for (bytes, path_and_description) in cases {
        let error = Document::decode(*bytes).unwrap_err();
        assert_eq!(
            error.to_string(),
            format!("failed to decode message: {path_and_description}"),
            "{bytes:?}"
        );
    }
}
