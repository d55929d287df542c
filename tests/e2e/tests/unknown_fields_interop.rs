//! Interoperability with `protoc` through an older schema: bytes that `protoc --encode` writes
//! for a newer schema (`protos/unknown.proto`), decoded with velto structs that know only some
//! of its fields and encoded again, decode in `protoc --decode` to the same text, whether the
//! unknown fields stand before, between or after the known ones.

mod support;

use support::protoc::protoc;
use velto::{Message, UnknownFields};

const PROTO: &str = "unknown.proto";
const RECORD: &str = "velto.e2e.Record";

/// What an older peer knows of `Record`.
#[derive(Clone, PartialEq, velto::Message)]
pub struct RecordV1 {
    #[velto(int32, optional, tag = "1")]
    pub id: Option<i32>,
    #[velto(string, optional, tag = "2")]
    pub name: Option<String>,
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
}

#[derive(Clone, PartialEq, velto::Oneof)]
#[velto(tag_list)]
pub enum Choice {
    #[velto(string, tag = "12")]
    Text(String),
}

/// An older peer that knows `name` and, of the oneof `choice`, only `text`: the member it does
/// not know (13) is one more unknown field.
#[derive(Clone, PartialEq, velto::Message)]
pub struct RecordV2 {
    #[velto(string, optional, tag = "2")]
    pub name: Option<String>,
    #[velto(oneof = "Choice", tags = "12")]
    pub choice: Option<Choice>,
    #[velto(unknown_fields)]
    pub unknown: UnknownFields,
}

const EVERY_KIND: &str = r#"
    id: 7
    name: "old"
    delta: -3
    crc: 4294967295
    stamp: 1
    ratio: 0.5
    blob: "\001\377"
    counts: [1, 2, 300]
    note { text: "hi" }
    Extra { level: 2 Deep { tag: "x" } Deep { } }
    scores { key: "a" value: 1 }
    scores { key: "b" value: -1 }
    number: 42
    weight: -0.25
    big: 18446744073709551615
    big: 0
"#;

fn decode_text(bytes: &[u8]) -> String {
    String::from_utf8(protoc(PROTO, "--decode", RECORD, bytes)).unwrap()
}

#[test]
fn a_record_of_every_field_kind_comes_back_unchanged() {
    let theirs = protoc(PROTO, "--encode", RECORD, EVERY_KIND.as_bytes());
    let v1 = RecordV1::decode(&theirs[..]).unwrap();
    assert_eq!((v1.id, v1.name.as_deref()), (Some(7), Some("old")));
    assert_eq!(v1.unknown.len(), 14);
    let ours = v1.encode_to_vec();
    // The known fields have the smallest tags, so even the bytes are protoc's.
    assert_eq!(ours, theirs);
    assert_eq!(decode_text(&ours), decode_text(&theirs));

    let v2 = RecordV2::decode(&theirs[..]).unwrap();
    assert!(v2.choice.is_none(), "member 13 is not the enum's: {v2:?}");
    assert_eq!(decode_text(&v2.encode_to_vec()), decode_text(&theirs));
}

#[test]
fn a_change_to_a_known_field_keeps_every_other_field() {
    let theirs = protoc(PROTO, "--encode", RECORD, EVERY_KIND.as_bytes());
    let mut v1 = RecordV1::decode(&theirs[..]).unwrap();
    v1.name = Some("new".into());
    v1.id = None;
    let expected_text = EVERY_KIND
        .replace("id: 7\n", "")
        .replace("name: \"old\"", "name: \"new\"");
    let expected = protoc(PROTO, "--encode", RECORD, expected_text.as_bytes());
    assert_eq!(decode_text(&v1.encode_to_vec()), decode_text(&expected));
}

#[test]
fn unknown_fields_around_the_known_ones_keep_their_values() {
    // `text` (12) is known to RecordV2, and protoc writes it between unknown fields.
    let text = r#"id: 1 name: "n" Extra { level: 3 } text: "t" weight: 1.5"#;
    let theirs = protoc(PROTO, "--encode", RECORD, text.as_bytes());
    let v2 = RecordV2::decode(&theirs[..]).unwrap();
    assert!(v2.choice == Some(Choice::Text("t".into())), "{v2:?}");
    let tags: Vec<u32> = v2.unknown.iter().map(|(tag, _, _)| tag).collect();
    assert_eq!(tags, [1, 10, 14]);
    let ours = v2.encode_to_vec();
    assert_ne!(ours, theirs, "known fields are written first");
    assert_eq!(decode_text(&ours), decode_text(&theirs));
}
