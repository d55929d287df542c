use velto::bytes::{Buf, BufMut};
use velto::encoding::wire_type::WireType;
use velto::encoding::{self, bytes, string, DecodeContext};
use velto::{DecodeError, Message};

use super::decode_member;

/// `conformance.ConformanceResponse`: the testee's answer to one request.
#[derive(Clone, Debug, Default, PartialEq)]
pub struct ConformanceResponse {
    /// The `result` oneof.
    pub result: Option<Outcome>,
}

/// The members of `ConformanceResponse.result` that the testee answers with.
#[derive(Clone, Debug, PartialEq)]
pub enum Outcome {
    /// Field 1: the payload does not decode as the requested message type; the text says why.
    ParseError(String),
    /// Field 2: the testee could not handle the request itself.
    RuntimeError(String),
    /// Field 3: the parsed message, encoded again in the binary wire format.
    ProtobufPayload(Vec<u8>),
    /// Field 4: the parsed message, written as JSON.
    JsonPayload(String),
    /// Field 5: the testee does not support the request; the text says why.
    Skipped(String),
    /// Field 6: the message parsed but cannot be written in the requested format.
    SerializeError(String),
    /// Field 8: the parsed message, written in the text format.
    TextPayload(String),
}

impl Message for ConformanceResponse {
    // A oneof member is written even when its value is empty: its presence is the answer.
    fn encode_raw(&self, buf: &mut impl BufMut) {
        match &self.result {
            None => {}
            Some(Outcome::ParseError(text)) => string::encode(1, text, buf),
            Some(Outcome::RuntimeError(text)) => string::encode(2, text, buf),
            Some(Outcome::ProtobufPayload(payload)) => bytes::encode(3, payload, buf),
            Some(Outcome::JsonPayload(text)) => string::encode(4, text, buf),
            Some(Outcome::Skipped(text)) => string::encode(5, text, buf),
            Some(Outcome::SerializeError(text)) => string::encode(6, text, buf),
            Some(Outcome::TextPayload(text)) => string::encode(8, text, buf),
        }
    }

    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        let member = match tag {
            1 => Outcome::ParseError(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            2 => Outcome::RuntimeError(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            3 => Outcome::ProtobufPayload(decode_member(|v| bytes::merge(wire_type, v, buf, ctx))?),
            4 => Outcome::JsonPayload(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            5 => Outcome::Skipped(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            6 => Outcome::SerializeError(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            8 => Outcome::TextPayload(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            _ => return encoding::skip_field(wire_type, tag, buf, ctx),
        };
        self.result = Some(member);
        Ok(())
    }

    fn encoded_len(&self) -> usize {
        match &self.result {
            None => 0,
            Some(Outcome::ParseError(text)) => string::encoded_len(1, text),
            Some(Outcome::RuntimeError(text)) => string::encoded_len(2, text),
            Some(Outcome::ProtobufPayload(payload)) => bytes::encoded_len(3, payload),
            Some(Outcome::JsonPayload(text)) => string::encoded_len(4, text),
            Some(Outcome::Skipped(text)) => string::encoded_len(5, text),
            Some(Outcome::SerializeError(text)) => string::encoded_len(6, text),
            Some(Outcome::TextPayload(text)) => string::encoded_len(8, text),
        }
    }

    fn clear(&mut self) {
        self.result = None;
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn every_outcome_has_its_field_number_and_round_trips() {
        let cases = [
            (Outcome::ParseError("bad".to_owned()), &b"\x0a\x03bad"[..]),
            (Outcome::RuntimeError("no".to_owned()), b"\x12\x02no"),
            (Outcome::ProtobufPayload(Vec::new()), b"\x1a\x00"),
            (Outcome::JsonPayload("{}".to_owned()), b"\x22\x02{}"),
            (Outcome::Skipped(String::new()), b"\x2a\x00"),
            (Outcome::SerializeError("x".to_owned()), b"\x32\x01x"),
            (Outcome::TextPayload("a: 1".to_owned()), b"\x42\x04a: 1"),
        ];
        for (outcome, wire) in cases {
            let response = ConformanceResponse {
                result: Some(outcome),
            };
            assert_eq!(response.encode_to_vec(), wire, "{response:?}");
            assert_eq!(response.encoded_len(), wire.len(), "{response:?}");
            assert_eq!(ConformanceResponse::decode(wire).unwrap(), response);
        }
    }
}
