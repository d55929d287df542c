//! descriptor.proto and the well-known types through the generated structs, checked against
//! protoc: protoc's own description of descriptor.proto decodes and re-encodes to the same
//! set, and well-known values round trip through `protoc --encode` / `--decode`.

mod support;

use std::collections::HashMap;

use support::protoc::{decode_text, protoc, run};
use velto::Message;
use velto_generated_tests::google::protobuf::{
    value, Any, Duration, FileDescriptorSet, ListValue, Struct, Timestamp, Value,
};

/// Where libprotobuf-dev installs descriptor.proto and the well-known types.
const WELL_KNOWN_INCLUDE: &str = "/usr/include";

const DESCRIPTOR: &str = "google/protobuf/descriptor.proto";
const SET: &str = "google.protobuf.FileDescriptorSet";

/// The `FileDescriptorSet` protoc writes for `proto` of the well-known include, with its
/// imports.
fn descriptor_set(proto: &str) -> Vec<u8> {
    let out = std::env::temp_dir().join(format!("velto-generated-set-{}", std::process::id()));
    run(
        &[
            "--include_imports".to_string(),
            format!("--descriptor_set_out={}", out.display()),
            format!("--proto_path={WELL_KNOWN_INCLUDE}"),
            proto.to_string(),
        ],
        &[],
    );
    let set = std::fs::read(&out).expect("protoc's descriptor set");
    let _ = std::fs::remove_file(&out);
    set
}

#[test]
fn protocs_descriptor_set_of_descriptor_proto_round_trips() {
    let original = descriptor_set(DESCRIPTOR);
    let set = FileDescriptorSet::decode(&original[..]).expect("protoc's set decodes");

    let file = set.file.last().expect("descriptor.proto is in the set");
    assert_eq!(file.name.as_deref(), Some(DESCRIPTOR));
    assert_eq!(file.package.as_deref(), Some("google.protobuf"));
    assert!(file
        .message_type
        .iter()
        .any(|m| m.name.as_deref() == Some("FieldDescriptorProto")));

    let ours = set.encode_to_vec();
    let expected = decode_text(WELL_KNOWN_INCLUDE, DESCRIPTOR, SET, &original);
    assert_eq!(
        decode_text(WELL_KNOWN_INCLUDE, DESCRIPTOR, SET, &ours),
        expected
    );
    assert_eq!(
        FileDescriptorSet::decode(&ours[..]).expect("ours decodes"),
        set
    );
}

/// Checks `value` against protoc both ways: protoc encodes `text` to bytes that decode as
/// `value`, and protoc prints the bytes of `value` as `text`.
fn assert_interop<M: Message + Default + PartialEq + std::fmt::Debug>(
    proto: &str,
    message: &str,
    text: &str,
    value: &M,
) {
    let encoded = protoc(
        WELL_KNOWN_INCLUDE,
        proto,
        "--encode",
        message,
        text.as_bytes(),
    );
    assert_eq!(
        &M::decode(&encoded[..]).expect("protoc's bytes decode"),
        value
    );
    let ours = value.encode_to_vec();
    assert_eq!(decode_text(WELL_KNOWN_INCLUDE, proto, message, &ours), text);
}

fn kind(kind: value::Kind) -> Value {
    Value { kind: Some(kind) }
}

#[test]
fn well_known_values_interoperate_with_protoc() {
    assert_interop(
        "google/protobuf/timestamp.proto",
        "google.protobuf.Timestamp",
        "seconds: 1700000000\nnanos: 123456789\n",
        &Timestamp {
            seconds: 1_700_000_000,
            nanos: 123_456_789,
        },
    );
    assert_interop(
        "google/protobuf/duration.proto",
        "google.protobuf.Duration",
        "seconds: -3\nnanos: -500000000\n",
        &Duration {
            seconds: -3,
            nanos: -500_000_000,
        },
    );
    let nested = Struct {
        fields: HashMap::from([("on".to_string(), kind(value::Kind::BoolValue(true)))]),
    };
    let list = ListValue {
        values: vec![
            kind(value::Kind::NumberValue(1.5)),
            kind(value::Kind::NullValue(0)),
            kind(value::Kind::StructValue(nested)),
        ],
    };
    // A single field keeps the map's order on the wire fixed, so protoc's text is stable.
    assert_interop(
        "google/protobuf/struct.proto",
        "google.protobuf.Struct",
        "fields {\n  key: \"list\"\n  value {\n    list_value {\n      values {\n        \
         number_value: 1.5\n      }\n      values {\n        null_value: NULL_VALUE\n      }\n      \
         values {\n        struct_value {\n          fields {\n            key: \"on\"\n            \
         value {\n              bool_value: true\n            }\n          }\n        }\n      }\n    \
         }\n  }\n}\n",
        &Struct {
            fields: HashMap::from([("list".to_string(), kind(value::Kind::ListValue(list)))]),
        },
    );
    let timestamp = Timestamp {
        seconds: 5,
        nanos: 0,
    };
    assert_interop(
        "google/protobuf/any.proto",
        "google.protobuf.Any",
        "type_url: \"type.googleapis.com/google.protobuf.Timestamp\"\nvalue: \"\\010\\005\"\n",
        &Any {
            type_url: "type.googleapis.com/google.protobuf.Timestamp".to_string(),
            value: timestamp.encode_to_vec(),
        },
    );
}
