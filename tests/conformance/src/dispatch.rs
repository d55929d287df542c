//! What the testee answers to each request.

use velto::Message;

use crate::protocol::{ConformanceRequest, ConformanceResponse, Outcome, Payload};
use crate::{filter, test_messages};

/// The message type of the first request of a run, which asks for the tests that the testee
/// expects to fail.
const FAILURE_SET: &str = "conformance.FailureSet";

/// Answers one encoded `ConformanceRequest` with an encoded `ConformanceResponse`.
pub fn answer(request: &[u8]) -> Vec<u8> {
    let outcome = match ConformanceRequest::decode(request) {
        Ok(request) => respond(&request),
        Err(error) => Outcome::RuntimeError(format!("the request does not decode: {error}")),
    };
    ConformanceResponse {
        result: Some(outcome),
    }
    .encode_to_vec()
}

fn respond(request: &ConformanceRequest) -> Outcome {
    if request.message_type == FAILURE_SET {
        // No expected failures: an empty FailureSet, whose encoding is no bytes at all.
        return Outcome::ProtobufPayload(Vec::new());
    }
    match &request.payload {
        Some(Payload::Protobuf(payload)) if filter::is_binary(request) => {
            test_messages::round_trip(&request.message_type, payload)
        }
        _ => Outcome::Skipped("velto answers binary input with binary output only".to_owned()),
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::protocol::{Payload, WireFormat};

    fn request(payload: Payload, format: WireFormat, message_type: &str) -> Vec<u8> {
        ConformanceRequest {
            payload: Some(payload),
            requested_output_format: format as i32,
            message_type: message_type.to_owned(),
        }
        .encode_to_vec()
    }

    fn outcome(response: &[u8]) -> Outcome {
        ConformanceResponse::decode(response)
            .unwrap()
            .result
            .unwrap()
    }

    #[test]
    fn the_failure_set_request_gets_an_empty_failure_set() {
        let failure_set = request(
            Payload::Protobuf(Vec::new()),
            WireFormat::Protobuf,
            FAILURE_SET,
        );
        assert_eq!(answer(&failure_set), b"\x1a\x00");
    }

    #[test]
    fn requests_outside_the_binary_format_are_skipped() {
        let json_output = request(
            Payload::Protobuf(vec![0x08, 0x01]),
            WireFormat::Json,
            "protobuf_test_messages.proto3.TestAllTypesProto3",
        );
        assert!(matches!(
            outcome(&answer(&json_output)),
            Outcome::Skipped(_)
        ));
    }

    #[test]
    fn a_binary_request_is_decoded_and_encoded_again_or_rejected() {
        let proto3 = "protobuf_test_messages.proto3.TestAllTypesProto3";
        // optional_int32 = 1 written as an overlong varint comes back in its shortest form.
        let overlong = request(
            Payload::Protobuf(vec![0x08, 0x81, 0x80, 0x00]),
            WireFormat::Protobuf,
            proto3,
        );
        assert_eq!(
            outcome(&answer(&overlong)),
            Outcome::ProtobufPayload(vec![0x08, 0x01])
        );
        let truncated = request(Payload::Protobuf(vec![0x08]), WireFormat::Protobuf, proto3);
        assert!(matches!(
            outcome(&answer(&truncated)),
            Outcome::ParseError(_)
        ));
        let unknown_type = request(Payload::Protobuf(Vec::new()), WireFormat::Protobuf, "a.B");
        assert!(matches!(
            outcome(&answer(&unknown_type)),
            Outcome::Skipped(_)
        ));
    }

    #[test]
    fn a_request_that_does_not_decode_is_a_runtime_error() {
        let Outcome::RuntimeError(text) = outcome(&answer(b"\x0a\x05ab")) else {
            panic!("not a runtime error");
        };
        assert!(text.starts_with("the request does not decode: "), "{text}");
    }
}
