//! The round trip that the binary tests check, through `TestAllTypesProto2` and
//! `TestAllTypesProto3`.

use velto::Message;

use crate::messages::{TestAllTypesProto2, TestAllTypesProto3};
use crate::protocol::Outcome;

/// Decodes `payload` as the message type named `message_type` and encodes it again:
/// `ProtobufPayload` with the new encoding, `ParseError` when it does not decode, `Skipped`
/// for a type that the testee does not have.
pub fn round_trip(message_type: &str, payload: &[u8]) -> Outcome {
    match message_type {
        "protobuf_test_messages.proto2.TestAllTypesProto2" => {
            round_trip_as::<TestAllTypesProto2>(payload)
        }
        "protobuf_test_messages.proto3.TestAllTypesProto3" => {
            round_trip_as::<TestAllTypesProto3>(payload)
        }
        other => Outcome::Skipped(format!("{other} has no velto type in this testee")),
    }
}

fn round_trip_as<M: Message + Default>(payload: &[u8]) -> Outcome {
    match M::decode(payload) {
        Ok(message) => Outcome::ProtobufPayload(message.encode_to_vec()),
        Err(error) => Outcome::ParseError(error.to_string()),
    }
}
