//! Map fields against protoc: its encoding of the fixtures decodes here to the same values,
//! and ours decodes in protoc to the text that its own encoding gives (protoc prints map
//! entries sorted by key, so the hash maps' order does not matter).

use velto::Message;

use super::{keys, values, Keys, Values};
use crate::support::protoc::protoc as run_protoc;

fn protoc(mode: &str, message: &str, input: &[u8]) -> Vec<u8> {
    run_protoc("maps.proto", mode, &format!("velto.maps.{message}"), input)
}

const KEYS_TEXT: &str = r#"
int32 { key: -2147483648 value: "min" }
int32 { key: 0 value: "" }
int32 { key: 7 value: "\303\274" }
int64 { key: -9223372036854775808 value: 9223372036854775807 }
int64 { key: -1 value: 1 }
uint32 { key: 4294967295 value: 0 }
uint32 { key: 1 value: 4294967295 }
uint64 { key: 18446744073709551615 value: 18446744073709551615 }
uint64 { key: 0 value: 0 }
sint32 { key: -2147483648 value: 2147483647 }
sint32 { key: -5 value: -5 }
sint64 { key: -9223372036854775808 value: -1 }
sint64 { key: 9223372036854775807 value: 1 }
fixed32 { key: 4294967295 value: 1 }
fixed64 { key: 18446744073709551615 value: 2 }
sfixed32 { key: -2147483648 value: -3 }
sfixed64 { key: -9223372036854775808 value: -4 }
bool { key: true value: false }
bool { key: false value: true }
string { key: "" value: -0.5 }
string { key: "key" value: 1.7976931348623157e+308 }
"#;

const VALUES_TEXT: &str = r#"
vec_bytes { key: "a" value: "\000\377" }
vec_bytes { key: "empty" value: "" }
shared_bytes { key: "b" value: "\001\002" }
colors { key: "sky" value: BLUE }
colors { key: "odd" value: 9 }
by_number { key: 1 value: GREEN }
points { key: "origin" value: {} }
points { key: "p" value: { x: -3 y: 4 } }
floats { key: 1 value: 1.5 }
floats { key: 2 value: 1.17549435e-38 }
type { key: 3 value: RED }
"#;

#[test]
fn protoc_encoding_decodes_to_the_same_maps() {
    let bytes = protoc("--encode", "Keys", KEYS_TEXT.as_bytes());
    assert_eq!(Keys::decode(&bytes[..]).unwrap(), keys());
    let bytes = protoc("--encode", "Values", VALUES_TEXT.as_bytes());
    assert_eq!(Values::decode(&bytes[..]).unwrap(), values());
}

#[test]
fn our_encoding_decodes_in_protoc_to_the_same_text() {
    for (message, text, ours) in [
        ("Keys", KEYS_TEXT, keys().encode_to_vec()),
        ("Values", VALUES_TEXT, values().encode_to_vec()),
    ] {
        let expected = protoc(
            "--decode",
            message,
            &protoc("--encode", message, text.as_bytes()),
        );
        let decoded = protoc("--decode", message, &ours);
        assert_eq!(
            String::from_utf8(decoded).unwrap(),
            String::from_utf8(expected).unwrap(),
            "{message}"
        );
    }
}
