//! What the testee answers to each request.

use velto::Message;

use crate::format;
use crate::protocol::{ConformanceRequest, ConformanceResponse, Outcome};
use crate::test_messages::{self, Handler, TestMessage};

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
    test_messages::with_message_type(&request.message_type, RoundTrip(request)).unwrap_or_else(
        || {
            Outcome::Skipped(format!(
                "{} has no velto type in this testee",
                request.message_type
            ))
        },
    )
}

/// The payload parsed as the requested message type and written in the requested format.
struct RoundTrip<'a>(&'a ConformanceRequest);

impl Handler for RoundTrip<'_> {
    type Output = Outcome;

    // The output format is looked at first, so that a request whose answer is in a format the
    // testee does not write is skipped whether or not its payload parses.
    fn handle<M: TestMessage>(self) -> Outcome {
        let print = match format::printer::<M>(self.0) {
            Ok(print) => print,
            Err(outcome) => return outcome,
        };
        match format::parse::<M>(self.0) {
            Ok(message) => print(&message, self.0),
            Err(outcome) => outcome,
        }
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::protocol::{Payload, WireFormat};
    use crate::test_messages::MESSAGE_TYPES;

    fn request(payload: Payload, format: WireFormat, message_type: &str) -> Vec<u8> {
        ConformanceRequest {
            payload: Some(payload),
            requested_output_format: format as i32,
            message_type: message_type.to_owned(),
            ..ConformanceRequest::default()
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
    fn requests_in_or_out_of_a_format_not_handled_are_skipped() {
        let proto3 = MESSAGE_TYPES[1];
        // A payload that does not decode is skipped too when the answer would be text.
        let cases = [
            (Payload::Protobuf(vec![0x08]), WireFormat::TextFormat),
            (Payload::Protobuf(vec![0x08, 0x01]), WireFormat::Jspb),
            (Payload::Text(String::new()), WireFormat::Protobuf),
            (Payload::Jspb("[]".to_owned()), WireFormat::Protobuf),
        ];
        for (payload, format) in cases {
            let answer = answer(&request(payload.clone(), format, proto3));
            assert!(
                matches!(outcome(&answer), Outcome::Skipped(_)),
                "{payload:?} to {format:?}"
            );
        }
    }

    #[test]
    fn json_is_read_and_written_ignoring_unknown_fields_when_the_category_asks() {
        let proto3 = MESSAGE_TYPES[1];
        let to_json = request(
            Payload::Protobuf(vec![0x08, 0x01]),
            WireFormat::Json,
            proto3,
        );
        assert_eq!(
            outcome(&answer(&to_json)),
            Outcome::JsonPayload(r#"{"optionalInt32":1}"#.to_owned())
        );
        let from_json = request(
            Payload::Json(r#"{"optional_int32": "1"}"#.to_owned()),
            WireFormat::Protobuf,
            proto3,
        );
        assert_eq!(
            outcome(&answer(&from_json)),
            Outcome::ProtobufPayload(vec![0x08, 0x01])
        );
        let unknown = || Payload::Json(r#"{"unknownField": 1}"#.to_owned());
        let strict = request(unknown(), WireFormat::Protobuf, proto3);
        assert!(matches!(outcome(&answer(&strict)), Outcome::ParseError(_)));
        let mut lenient =
            ConformanceRequest::decode(&request(unknown(), WireFormat::Protobuf, proto3)[..])
                .unwrap();
        lenient.test_category = 3;
        assert_eq!(
            outcome(&answer(&lenient.encode_to_vec())),
            Outcome::ProtobufPayload(Vec::new())
        );
    }

    #[test]
    fn a_binary_request_is_decoded_and_encoded_again_or_rejected() {
        for message_type in MESSAGE_TYPES {
            // optional_int32 = 1 written as an overlong varint comes back in its shortest form.
            let overlong = request(
                Payload::Protobuf(vec![0x08, 0x81, 0x80, 0x00]),
                WireFormat::Protobuf,
                message_type,
            );
            assert_eq!(
                outcome(&answer(&overlong)),
                Outcome::ProtobufPayload(vec![0x08, 0x01]),
                "{message_type}"
            );
            let truncated = request(
                Payload::Protobuf(vec![0x08]),
                WireFormat::Protobuf,
                message_type,
            );
            assert!(
                matches!(outcome(&answer(&truncated)), Outcome::ParseError(_)),
                "{message_type}"
            );
        }
        let unknown_type = request(Payload::Protobuf(Vec::new()), WireFormat::Protobuf, "a.B");
        assert!(matches!(
            outcome(&answer(&unknown_type)),
            Outcome::Skipped(_)
        ));
    }

    #[test]
    fn a_request_without_a_payload_or_an_output_format_is_a_runtime_error() {
        let no_payload = ConformanceRequest {
            requested_output_format: WireFormat::Protobuf as i32,
            message_type: MESSAGE_TYPES[0].to_owned(),
            ..ConformanceRequest::default()
        };
        let no_format = request(
            Payload::Protobuf(Vec::new()),
            WireFormat::Unspecified,
            MESSAGE_TYPES[0],
        );
        for request in [no_payload.encode_to_vec(), no_format] {
            assert!(matches!(
                outcome(&answer(&request)),
                Outcome::RuntimeError(_)
            ));
        }
    }

    #[test]
    fn a_request_that_does_not_decode_is_a_runtime_error() {
        let Outcome::RuntimeError(text) = outcome(&answer(b"\x0a\x05ab")) else {
            panic!("not a runtime error");
        };
        assert!(text.starts_with("the request does not decode: "), "{text}");
    }
}
