//! Nested messages at every depth get the right length prefixes, however the impls measure them:
//! the encoder measures each nested length once per encoding, keeps it in a record that it passes
//! down, and takes it back when writing, which must never change a byte. An impl that keeps the
//! provided hidden methods takes no part in the record, and mixes with impls that do.

use std::sync::atomic::{AtomicUsize, Ordering};

use velto::bytes::{Buf, BufMut};
use velto::encoding::length_cache::{LengthSink, LengthSource};
use velto::encoding::{self, wire_type::WireType, DecodeContext};
use velto::{DecodeError, Message};

/// A tree node: a number and child nodes. `keeps_lengths` makes it measure and write through the
/// hidden methods, as derived messages do, keeping its children's lengths in the record; without
/// it the node has only `encoded_len` and `encode_raw`, and `measure_backwards` makes
/// `encoded_len` visit the children last to first, unlike `encode_raw`, and `measure_by_encoding`
/// makes it encode each child to a vector and count the bytes, an encoding inside the encoding.
#[derive(Debug, Default)]
struct Node {
    value: u32,
    children: Vec<Node>,
    keeps_lengths: bool,
    measure_backwards: bool,
    measure_by_encoding: bool,
    /// How often this node was measured.
    measured: AtomicUsize,
}

impl Clone for Node {
    fn clone(&self) -> Self {
        Node {
            value: self.value,
            children: self.children.clone(),
            keeps_lengths: self.keeps_lengths,
            measure_backwards: self.measure_backwards,
            measure_by_encoding: self.measure_by_encoding,
            measured: AtomicUsize::new(0),
        }
    }
}

/// Nodes are equal when their content is; the quirks and the counter are no content.
impl PartialEq for Node {
    fn eq(&self, other: &Self) -> bool {
        self.value == other.value && self.children == other.children
    }
}

impl Node {
    fn value_len(&self) -> usize {
        if self.value != 0 {
            encoding::uint32::encoded_len(1, &self.value)
        } else {
            0
        }
    }
}

impl Message for Node {
    fn encode_raw(&self, buf: &mut impl BufMut) {
        if self.value != 0 {
            encoding::uint32::encode(1, &self.value, buf);
        }
        for child in &self.children {
            encoding::message::encode(2, child, buf);
        }
    }

    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        match tag {
            1 => encoding::uint32::merge(wire_type, &mut self.value, buf, ctx),
            2 => encoding::message::merge_repeated(wire_type, &mut self.children, buf, ctx),
            _ => encoding::skip_field(wire_type, tag, buf, ctx),
        }
    }

    fn encoded_len(&self) -> usize {
        self.measured.fetch_add(1, Ordering::Relaxed);
        let child_len = |child: &Node| {
            if self.measure_by_encoding {
                let len = child.encode_to_vec().len();
                encoding::key_len(2) + encoding::encoded_len_varint(len as u64) + len
            } else {
                encoding::message::encoded_len(2, child)
            }
        };
        let children: usize = if self.measure_backwards {
            self.children.iter().rev().map(child_len).sum()
        } else {
            self.children.iter().map(child_len).sum()
        };
        self.value_len() + children
    }

    fn clear(&mut self) {
        self.value = 0;
        self.children.clear();
    }

    fn encoded_len_in(&self, lengths: &mut impl LengthSink) -> usize {
        if !self.keeps_lengths {
            return self.encoded_len();
        }
        self.measured.fetch_add(1, Ordering::Relaxed);
        let mut len = self.value_len();
        for child in &self.children {
            len += encoding::message::encoded_len_in(2, child, lengths);
        }
        len
    }

    fn encode_raw_in(&self, buf: &mut impl BufMut, lengths: &mut impl LengthSource) {
        if !self.keeps_lengths {
            return self.encode_raw(buf);
        }
        if self.value != 0 {
            encoding::uint32::encode(1, &self.value, buf);
        }
        for child in &self.children {
            encoding::message::encode_in(2, child, buf, lengths);
        }
    }
}

/// The encoding of `node`, built bottom-up from the encoding rules alone.
fn reference(node: &Node) -> Vec<u8> {
    let mut bytes = Vec::new();
    if node.value != 0 {
        encoding::encode_key(1, WireType::Varint, &mut bytes);
        encoding::encode_varint(u64::from(node.value), &mut bytes);
    }
    for child in &node.children {
        let child_bytes = reference(child);
        encoding::encode_key(2, WireType::LengthDelimited, &mut bytes);
        encoding::encode_varint(child_bytes.len() as u64, &mut bytes);
        bytes.extend_from_slice(&child_bytes);
    }
    bytes
}

/// A chain of `depth` nodes below the root, with values that make every level's length differ.
fn chain(depth: u32) -> Node {
    let mut node = Node {
        value: 1,
        ..Node::default()
    };
    for level in 0..depth {
        node = Node {
            value: 1000 * (level + 2),
            children: vec![node],
            ..Node::default()
        };
    }
    node
}

/// A tree of `levels` levels below the root, each node with `fanout` children whose values take
/// one to four bytes, so that siblings differ in length.
fn tree(levels: u32, fanout: u32) -> Node {
    tree_node(levels, fanout, 1)
}

fn tree_node(levels: u32, fanout: u32, value: u32) -> Node {
    const VALUES: [u32; 4] = [1, 200, 20_000, 3_000_000];
    let children = if levels == 0 {
        Vec::new()
    } else {
        (0..fanout)
            .map(|index| tree_node(levels - 1, fanout, VALUES[index as usize % 4]))
            .collect()
    };
    Node {
        value,
        children,
        ..Node::default()
    }
}

/// Sets the measuring quirks on every node of the tree, and `keeps_lengths` on every other
/// level from the top when `alternate` is set (on none otherwise).
fn with_quirks(
    mut node: Node,
    backwards: bool,
    by_encoding: bool,
    alternate: Option<bool>,
) -> Node {
    node.keeps_lengths = alternate == Some(true);
    node.measure_backwards = backwards;
    node.measure_by_encoding = by_encoding;
    let below = alternate.map(|keeps| !keeps);
    node.children = node
        .children
        .into_iter()
        .map(|child| with_quirks(child, backwards, by_encoding, below))
        .collect();
    node
}

/// `node` with `keeps_lengths` on every node.
fn keeping_lengths(mut node: Node) -> Node {
    node.keeps_lengths = true;
    node.children = node.children.into_iter().map(keeping_lengths).collect();
    node
}

fn assert_encodes_to_reference(node: &Node, what: &str) {
    let expected = reference(node);
    assert_eq!(node.encoded_len(), expected.len(), "{what}: length");
    assert_eq!(node.encode_to_vec(), expected, "{what}: encode_to_vec");
    let mut buf = Vec::new();
    node.encode(&mut buf).unwrap();
    assert_eq!(buf, expected, "{what}: encode");
    let mut buf = Vec::new();
    node.encode_raw(&mut buf);
    assert_eq!(buf, expected, "{what}: encode_raw");
    let mut delimited = Vec::new();
    encoding::encode_varint(expected.len() as u64, &mut delimited);
    delimited.extend_from_slice(&expected);
    assert_eq!(
        node.encode_length_delimited_to_vec(),
        delimited,
        "{what}: delimited"
    );
    let mut buf = Vec::new();
    node.encode_length_delimited(&mut buf).unwrap();
    assert_eq!(buf, delimited, "{what}: encode_length_delimited");
}

#[test]
fn chains_and_trees_of_any_depth_encode_to_their_reference_bytes() {
    for keeps in [false, true] {
        let shape = |node: Node| if keeps { keeping_lengths(node) } else { node };
        for depth in [0, 1, 2, 3, 5, 20, 60] {
            let node = shape(chain(depth));
            assert_encodes_to_reference(&node, &format!("chain of {depth}, keeps {keeps}"));
            assert_eq!(Node::decode(&node.encode_to_vec()[..]).unwrap(), node);
        }
        for (levels, fanout) in [(2, 3), (4, 2), (3, 5)] {
            let node = shape(tree(levels, fanout));
            assert_encodes_to_reference(&node, &format!("tree {levels}x{fanout}, keeps {keeps}"));
            assert_eq!(Node::decode(&node.encode_to_vec()[..]).unwrap(), node);
        }
    }
}

#[test]
fn impls_that_measure_in_another_order_or_by_encoding_still_encode_correctly() {
    for (backwards, by_encoding) in [(true, false), (false, true), (true, true)] {
        for alternate in [None, Some(true), Some(false)] {
            for node in [chain(6), tree(3, 3), tree(4, 2)] {
                let node = with_quirks(node, backwards, by_encoding, alternate);
                let what = format!(
                    "backwards {backwards}, by encoding {by_encoding}, alternate {alternate:?}"
                );
                assert_encodes_to_reference(&node, &what);
            }
        }
    }
}

#[test]
fn lengths_never_outlive_their_encoding() {
    for keeps in [false, true] {
        // The same messages encoded again after a change deep down, at the same addresses.
        let mut node = tree(3, 3);
        if keeps {
            node = keeping_lengths(node);
        }
        assert_encodes_to_reference(&node, "before the change");
        node.children[1].children[2].children[0].value = 4_000_000_000;
        node.children[2].children[1].value = 0;
        assert_encodes_to_reference(&node, "after the change");

        // An encoding that fails for want of room measures, writes nothing, and leaves nothing
        // for the next one.
        let mut small = [0u8; 4];
        assert!(node.encode(&mut &mut small[..]).is_err());
        node.children[0].children[0].children[1].value = 7;
        assert_encodes_to_reference(&node, "after a failed encoding");

        // A nested message written on its own, without a top-level encoding around it.
        let child = &node.children[1];
        let mut buf = Vec::new();
        encoding::message::encode(7, child, &mut buf);
        let child_bytes = reference(child);
        let mut expected = Vec::new();
        encoding::encode_key(7, WireType::LengthDelimited, &mut expected);
        encoding::encode_varint(child_bytes.len() as u64, &mut expected);
        expected.extend_from_slice(&child_bytes);
        assert_eq!(buf, expected);
    }
}

/// The largest number of times that one node of the tree was measured, resetting the counts.
fn most_measurements(node: &Node) -> usize {
    let own = node.measured.swap(0, Ordering::Relaxed);
    node.children
        .iter()
        .map(most_measurements)
        .fold(own, usize::max)
}

#[test]
fn encoding_measures_every_nested_message_once_however_deep() {
    for node in [chain(40), tree(4, 3)] {
        let node = keeping_lengths(node);
        most_measurements(&node);
        assert_eq!(node.encode_to_vec(), reference(&node));
        // Measured at every level instead, the deepest of the chain would be measured 41 times.
        assert_eq!(most_measurements(&node), 1);
        let mut buf = Vec::new();
        node.encode_length_delimited(&mut buf).unwrap();
        assert_eq!(most_measurements(&node), 1);
    }
}
