//! Interoperability with `protoc` for a proto2 schema of nested messages and groups
//! (`protos/groups.proto`): its encoding decodes here to the expected value, ours decodes in
//! `protoc` to the same text, and both encodings are the same bytes.

mod support;

use support::messages::{Leaf, Tree};
use support::protoc::protoc;
use velto::Message;

const PROTO: &str = "groups.proto";
const DOCUMENT: &str = "velto.e2e.Document";

#[derive(Clone, PartialEq, velto::Message)]
pub struct Stamp {}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Meta {
    #[velto(message, tag = "1")]
    pub mark: Option<Leaf>,
    #[velto(group, repeated, tag = "2")]
    pub stamp: Vec<Stamp>,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Section {
    #[velto(message, tag = "1")]
    pub title: Option<Leaf>,
    #[velto(message, boxed, tag = "2")]
    pub tree: Option<Box<Tree>>,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Document {
    #[velto(message, optional, tag = "1")]
    pub header: Option<Leaf>,
    #[velto(message, required, tag = "2")]
    pub body: Leaf,
    #[velto(message, repeated, tag = "3")]
    pub notes: Vec<Leaf>,
    #[velto(group, optional, tag = "4")]
    pub meta: Option<Meta>,
    #[velto(group, repeated, tag = "5")]
    pub section: Vec<Section>,
    #[velto(message, tag = "6")]
    pub tree: Option<Tree>,
}

const DOCUMENT_TEXT: &str = "
    header {}
    body {}
    notes {}
    notes {}
    Meta { mark {} Stamp {} Stamp {} }
    Section { title {} }
    Section { tree { children { leaf {} } children {} } }
    tree { children { children { children {} } } leaf {} }
";

/// The value that `DOCUMENT_TEXT` describes.
fn document() -> Document {
    Document {
        header: Some(Leaf {}),
        body: Leaf {},
        notes: vec![Leaf {}, Leaf {}],
        meta: Some(Meta {
            mark: Some(Leaf {}),
            stamp: vec![Stamp {}, Stamp {}],
        }),
        section: vec![
            Section {
                title: Some(Leaf {}),
                tree: None,
            },
            Section {
                title: None,
                tree: Some(Box::new(Tree::of(
                    vec![Tree::of(vec![], true), Tree::of(vec![], false)],
                    false,
                ))),
            },
        ],
        tree: Some(Tree::of(
            vec![Tree::of(
                vec![Tree::of(vec![Tree::of(vec![], false)], false)],
                false,
            )],
            true,
        )),
    }
}

#[test]
fn protoc_encoding_decodes_to_the_expected_value() {
    let bytes = protoc(PROTO, "--encode", DOCUMENT, DOCUMENT_TEXT.as_bytes());
    assert!(Document::decode(&bytes[..]).unwrap() == document());
}

#[test]
fn our_encoding_decodes_in_protoc_to_the_same_text_and_bytes() {
    let theirs = protoc(PROTO, "--encode", DOCUMENT, DOCUMENT_TEXT.as_bytes());
    let ours = document().encode_to_vec();
    assert_eq!(ours, theirs);
    assert_eq!(
        String::from_utf8(protoc(PROTO, "--decode", DOCUMENT, &ours)).unwrap(),
        String::from_utf8(protoc(PROTO, "--decode", DOCUMENT, &theirs)).unwrap()
    );
}

#[test]
fn the_required_message_alone_is_what_protoc_writes_for_an_empty_document() {
    let theirs = protoc(PROTO, "--encode", DOCUMENT, b"body {}");
    assert_eq!(Document::default().encode_to_vec(), theirs);
}
