//! Which requests the testee answers: the binary wire format in, the binary wire format out.
//!
//! JSON and the text format are not part of velto. The filter looks at the payload and at the
//! requested output rather than at the request's test category, because some requests of
//! the binary category ask for JSON output.

use crate::protocol::{ConformanceRequest, Payload, WireFormat};

/// Whether `request` holds a binary payload and asks for a binary answer.
pub fn is_binary(request: &ConformanceRequest) -> bool {
    matches!(request.payload, Some(Payload::Protobuf(_)))
        && request.requested_output_format == WireFormat::Protobuf as i32
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn only_binary_in_and_binary_out_passes() {
        let protobuf = || Some(Payload::Protobuf(vec![0x08, 0x01]));
        let cases = [
            (protobuf(), WireFormat::Protobuf, true),
            (protobuf(), WireFormat::Json, false),
            (protobuf(), WireFormat::TextFormat, false),
            (protobuf(), WireFormat::Unspecified, false),
            (
                Some(Payload::Json("{}".to_owned())),
                WireFormat::Protobuf,
                false,
            ),
            (
                Some(Payload::Text(String::new())),
                WireFormat::Protobuf,
                false,
            ),
            (None, WireFormat::Protobuf, false),
        ];
        for (payload, format, expected) in cases {
            let request = ConformanceRequest {
                payload,
                requested_output_format: format as i32,
                message_type: "protobuf_test_messages.proto3.TestAllTypesProto3".to_owned(),
            };
            assert_eq!(is_binary(&request), expected, "{request:?}");
        }
    }
}
