//! velto's text against protoc's for the same message: protoc decodes velto's bytes into the
//! text that velto prints, velto reads protoc's text back into the same message, and protoc
//! encodes velto's text into the same bytes.

use velto::text::TextFormat;
use velto::Message;
use velto_protoc_runner::{decode_text, protoc};

use crate::messages::{full, Everything, Inner};

const PROTO_PATH: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/tests/text");

fn protoc_text(message: &Everything) -> String {
    decode_text(
        PROTO_PATH,
        "text.proto",
        "text.Everything",
        &message.encode_to_vec(),
    )
}

/// The messages compared: every field set, only the required one, and repeated ones alone.
fn cases() -> Vec<Everything> {
    let few = Everything {
        ratios: vec![f64::NAN, 2.5e-300, 1e21, 1e15, 0.000123],
        f_float: Some(1.25e38),
        f_string: Some("\u{7f}\u{80}\u{ffff}".into()),
        choice: Some(crate::messages::Choice::ChoiceText("text".into())),
        inners: vec![Inner::default()],
        ..Everything::default()
    };
    vec![full(), Everything::default(), few]
}

#[test]
fn velto_prints_what_protoc_prints_from_the_same_bytes() {
    for message in cases() {
        assert_eq!(message.to_text(), protoc_text(&message));
    }
}

#[test]
fn velto_reads_protoc_text_back_into_the_same_message() {
    for message in cases() {
        let read = Everything::from_text(&protoc_text(&message)).unwrap();
        // NaN is unequal to itself, and a hash map's encoding has no fixed order: compare
        // the texts, which are checked against protoc's above.
        assert_eq!(read.to_text(), message.to_text());
    }
}

#[test]
fn protoc_encodes_velto_text_into_the_same_bytes() {
    for message in cases() {
        let text = message.to_text();
        let bytes = protoc(
            PROTO_PATH,
            "text.proto",
            "--encode",
            "text.Everything",
            text.as_bytes(),
        );
        let back = Everything::decode(&bytes[..]).unwrap();
        assert_eq!(back.to_text(), text);
    }
}

#[test]
fn unknown_fields_print_as_protoc_prints_them() {
    let bytes = full().encode_to_vec();
    let few = crate::messages::Few::decode(&bytes[..]).unwrap();
    let protoc_few = decode_text(PROTO_PATH, "text.proto", "text.Few", &bytes);
    // protoc writes the fields it knows first; velto keeps the arrival order, which here is
    // the same but for `needed`, the last field.
    let known = "needed: 3\n";
    assert_eq!(
        few.to_text(),
        format!("{known}{}", protoc_few.replace(known, ""))
    );
}
