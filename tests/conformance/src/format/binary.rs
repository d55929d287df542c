//! The binary wire format, through `velto::Message`.

use crate::protocol::{ConformanceRequest, Outcome};
use crate::test_messages::TestMessage;

/// Decodes `payload` as `M`; a payload that does not decode is a `ParseError`.
pub fn parse<M: TestMessage>(payload: &[u8]) -> Result<M, Outcome> {
    M::decode(payload).map_err(|error| Outcome::ParseError(error.to_string()))
}

/// Encodes `message` again.
pub fn print<M: TestMessage>(message: &M, _request: &ConformanceRequest) -> Outcome {
    Outcome::ProtobufPayload(message.encode_to_vec())
}
