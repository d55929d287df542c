//! Nested message fields compiled by the real compiler: the three labels on the wire, merging of
//! a nested message that comes twice, boxed recursive messages, the recursion limit, and
//! malformed input reported with the field path.

mod support;

use support::messages::{Leaf, Tree};
use velto::encoding::DecodeContext;
use velto::Message;

/// One field of each label, declared out of tag order.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Holder {
    #[velto(message, repeated, tag = "3")]
    pub many: Vec<Leaf>,
    #[velto(message, optional, tag = "1")]
    pub maybe: Option<Leaf>,
    #[velto(message, required, boxed)]
    pub always: Box<Leaf>,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Mid {
    #[velto(message, tag = "1")]
    pub first: Option<Leaf>,
    #[velto(message)]
    pub second: Option<Leaf>,
    #[velto(message, repeated)]
    pub list: Vec<Leaf>,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Outer {
    #[velto(message, tag = "5")]
    pub mid: Option<Mid>,
    #[velto(message, repeated, tag = "6")]
    pub mids: Vec<Mid>,
}

/// A linked list: each node boxes the next one.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Node {
    #[velto(message, boxed, tag = "1")]
    pub next: Option<Box<Node>>,
}

fn list_of(depth: usize) -> Node {
    let mut node = Node { next: None };
    for _ in 0..depth {
        node = Node {
            next: Some(Box::new(node)),
        };
    }
    node
}

/// A tree whose rightmost path is `depth` levels deep, with a leaf on the root only.
fn tree_of(depth: usize) -> Tree {
    let mut tree = Tree::default();
    for _ in 0..depth {
        tree = Tree {
            children: vec![Tree::default(), tree],
            leaf: None,
        };
    }
    tree.leaf = Some(Leaf {});
    tree
}

/// `depth` messages nested in field 1 of one another, built from the innermost out, so that
/// no encoder recursion is needed for any depth.
fn nested_field_one(depth: usize) -> Vec<u8> {
    let mut lengths = Vec::with_capacity(depth);
    let mut len = 0usize;
    for _ in 0..depth {
        lengths.push(len);
        len += 1 + varint(len as u64).len();
    }
    let mut bytes = Vec::with_capacity(len);
    for &inner in lengths.iter().rev() {
        bytes.push(0x0a);
        bytes.extend(varint(inner as u64));
    }
    bytes
}

fn varint(mut value: u64) -> Vec<u8> {
    let mut out = Vec::new();
    while value >= 0x80 {
        out.push((value as u8) | 0x80);
        value >>= 7;
    }
    out.push(value as u8);
    out
}

/// The text of a decode error `depth` fields deep, each frame being `frame`.
fn error_at(frame: &str, depth: usize, description: &str) -> String {
    format!(
        "failed to decode message: {}{description}",
        frame.repeat(depth)
    )
}

#[test]
fn each_label_on_the_wire() {
    let holder = Holder::default();
    assert!(holder.maybe.is_none() && holder.many.is_empty());
    assert_eq!(
        holder.encode_to_vec(),
        [0x12, 0x00],
        "a required message is written even when empty; an absent optional one is not"
    );

    let full = Holder {
        many: vec![Leaf {}, Leaf {}, Leaf {}],
        maybe: Some(Leaf {}),
        always: Box::new(Leaf {}),
    };
    let bytes = full.encode_to_vec();
    assert_eq!(
        bytes,
        [0x0a, 0, 0x12, 0, 0x1a, 0, 0x1a, 0, 0x1a, 0],
        "tag order"
    );
    assert_eq!(full.encoded_len(), bytes.len());
    assert!(Holder::decode(&bytes[..]).unwrap() == full);

    let mut cleared = full.clone();
    cleared.clear();
    assert!(cleared == Holder::default());
    assert_eq!(
        format!("{full:?}"),
        "Holder { many: [Leaf, Leaf, Leaf], maybe: Some(Leaf), always: Leaf }"
    );
}

#[test]
fn inferred_tags_follow_the_field_before() {
    let mid = Mid {
        first: Some(Leaf {}),
        second: Some(Leaf {}),
        list: vec![Leaf {}],
    };
    assert_eq!(mid.encode_to_vec(), [0x0a, 0, 0x12, 0, 0x1a, 0]);
}

#[test]
fn a_nested_message_that_comes_twice_is_merged() {
    // mid { first {} list {} } then mid { second {} list {} }, and two elements of mids.
    let bytes = [
        0x2a, 4, 0x0a, 0, 0x1a, 0, //
        0x2a, 4, 0x12, 0, 0x1a, 0, //
        0x32, 2, 0x0a, 0, //
        0x32, 0,
    ];
    let outer = Outer::decode(&bytes[..]).unwrap();
    assert!(
        outer.mid
            == Some(Mid {
                first: Some(Leaf {}),
                second: Some(Leaf {}),
                list: vec![Leaf {}, Leaf {}],
            }),
        "{outer:?}"
    );
    assert_eq!(
        outer.mids.len(),
        2,
        "each occurrence of a repeated field is a new element"
    );
    assert!(outer.mids[0].first.is_some() && outer.mids[1].first.is_none());

    let mut merged = outer.clone();
    merged.merge(&[0x2a, 0][..]).unwrap();
    assert!(
        merged.mid == outer.mid,
        "an empty occurrence changes nothing"
    );
}

#[test]
fn boxed_recursive_list_and_tree_round_trip() {
    for depth in [0, 1, 2, 50] {
        let list = list_of(depth);
        let bytes = list.encode_to_vec();
        assert_eq!(
            bytes.len(),
            2 * depth,
            "depth {depth}: empty nodes nest two bytes each"
        );
        assert!(Node::decode(&bytes[..]).unwrap() == list);

        let tree = tree_of(depth);
        let bytes = tree.encode_to_vec();
        assert_eq!(tree.encoded_len(), bytes.len());
        assert!(Tree::decode(&bytes[..]).unwrap() == tree);
    }
    assert_eq!(
        format!("{:?}", list_of(2)),
        "Node { next: Some(Node { next: Some(Node { next: None }) }) }"
    );
    assert_eq!(
        format!("{:?}", tree_of(1)),
        "Tree { children: [Tree { children: [], leaf: None }, Tree { children: [], leaf: None }], \
         leaf: Some(Leaf) }"
    );
}

#[test]
fn recursion_is_bounded_by_the_decode_context() {
    let limit = DecodeContext::DEFAULT_RECURSION_LIMIT as usize;
    assert_eq!(limit, 100);
    assert!(Node::decode(&list_of(limit).encode_to_vec()[..]).unwrap() == list_of(limit));
    assert!(Tree::decode(&tree_of(limit).encode_to_vec()[..]).unwrap() == tree_of(limit));

    let error = Node::decode(&list_of(limit + 1).encode_to_vec()[..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        error_at("Node.next: ", limit + 1, "recursion limit reached")
    );
    let error = Tree::decode(&tree_of(limit + 1).encode_to_vec()[..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        error_at("Tree.children: ", limit + 1, "recursion limit reached")
    );

    let five = DecodeContext::with_recursion_limit(5);
    let bytes = list_of(5).encode_to_vec();
    assert!(Node::decode_with_context(&bytes[..], five).unwrap() == list_of(5));
    let error = Node::decode_with_context(&list_of(6).encode_to_vec()[..], five).unwrap_err();
    assert_eq!(
        error.to_string(),
        error_at("Node.next: ", 6, "recursion limit reached")
    );
    let none = DecodeContext::with_recursion_limit(0);
    assert!(Node::decode_with_context(&[][..], none).is_ok());
    assert!(Node::decode_with_context(&[0x0a, 0][..], none).is_err());
}

#[test]
fn input_nested_far_past_the_limit_fails_without_overflowing_the_stack() {
    let bytes = nested_field_one(1_000_000);
    let error = Node::decode(&bytes[..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        error_at("Node.next: ", 101, "recursion limit reached")
    );
    let error = Tree::decode(&bytes[..]).unwrap_err();
    assert_eq!(
        error.to_string(),
        error_at("Tree.children: ", 101, "recursion limit reached")
    );
}

#[test]
fn malformed_nested_input_is_an_error_with_the_field_path() {
    let cases: &[(&[u8], &str)] = &[
        (
            &[0x28, 0x00],
            "Outer.mid: invalid wire type: Varint (expected LengthDelimited)",
        ),
        (
            &[0x2b, 0x2c],
            "Outer.mid: invalid wire type: StartGroup (expected LengthDelimited)",
        ),
        (
            &[0x32, 2, 0x18, 0],
            "Outer.mids: Mid.list: invalid wire type: Varint (expected LengthDelimited)",
        ),
        (
            &[0x2a, 5, 0x0a],
            "Outer.mid: length prefix 5 exceeds the 1 remaining bytes",
        ),
        (
            &[0x2a, 2, 0x0a, 2, 0x08, 0],
            "Outer.mid: a value runs past the end of its enclosing length-delimited field",
        ),
        (
            &[0x2a, 1, 0x0c],
            "Outer.mid: end-group key of field 1 with no group open",
        ),
        (
            &[0x2a, 2, 0x0a, 5],
            "Outer.mid: Mid.first: length prefix 5 exceeds the 0 remaining bytes",
        ),
    ];
    for (bytes, path_and_description) in cases {
        let error = Outer::decode(*bytes).unwrap_err();
        assert_eq!(
            error.to_string(),
            format!("failed to decode message: {path_and_description}"),
            "{bytes:?}"
        );
    }
}
