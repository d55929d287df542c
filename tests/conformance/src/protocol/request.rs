use velto::bytes::{Buf, BufMut};
use velto::encoding::wire_type::WireType;
use velto::encoding::{self, bool, bytes, int32, string, DecodeContext};
use velto::{DecodeError, Message};

use super::decode_member;

/// `conformance.ConformanceRequest`: one test case, a payload to parse and the format to
/// answer in.
#[derive(Clone, Debug, Default, PartialEq)]
pub struct ConformanceRequest {
    /// The `payload` oneof: the input, in one of the runner's formats.
    pub payload: Option<Payload>,
    /// Field 3, a `WireFormat` value: the format that the answer's payload must be in.
    pub requested_output_format: i32,
    /// Field 4: the full name of the message type that the payload holds.
    pub message_type: String,
    /// Field 5, a `TestCategory` value: the kind of test, which tells a JSON parser whether
    /// to ignore unknown fields.
    pub test_category: i32,
    /// Field 9: whether a text-format answer prints the message's unknown fields.
    pub print_unknown_fields: bool,
}

/// The members of `ConformanceRequest.payload`.
#[derive(Clone, Debug, PartialEq)]
pub enum Payload {
    /// Field 1: the message in the binary wire format.
    Protobuf(Vec<u8>),
    /// Field 2: the message as JSON.
    Json(String),
    /// Field 7: the message in Google's internal JSPB format.
    Jspb(String),
    /// Field 8: the message in the text format.
    Text(String),
}

impl Message for ConformanceRequest {
    fn encode_raw(&self, buf: &mut impl BufMut) {
        if let Some(Payload::Protobuf(value)) = &self.payload {
            bytes::encode(1, value, buf);
        }
        if let Some(Payload::Json(value)) = &self.payload {
            string::encode(2, value, buf);
        }
        if self.requested_output_format != 0 {
            int32::encode(3, &self.requested_output_format, buf);
        }
        if !self.message_type.is_empty() {
            string::encode(4, &self.message_type, buf);
        }
        if self.test_category != 0 {
            int32::encode(5, &self.test_category, buf);
        }
        if let Some(Payload::Jspb(value)) = &self.payload {
            string::encode(7, value, buf);
        }
        if let Some(Payload::Text(value)) = &self.payload {
            string::encode(8, value, buf);
        }
        if self.print_unknown_fields {
            bool::encode(9, &self.print_unknown_fields, buf);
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
            1 => Payload::Protobuf(decode_member(|v| bytes::merge(wire_type, v, buf, ctx))?),
            2 => Payload::Json(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            7 => Payload::Jspb(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            8 => Payload::Text(decode_member(|v| string::merge(wire_type, v, buf, ctx))?),
            3 => return int32::merge(wire_type, &mut self.requested_output_format, buf, ctx),
            4 => return string::merge(wire_type, &mut self.message_type, buf, ctx),
            5 => return int32::merge(wire_type, &mut self.test_category, buf, ctx),
            9 => return bool::merge(wire_type, &mut self.print_unknown_fields, buf, ctx),
            _ => return encoding::skip_field(wire_type, tag, buf, ctx),
        };
        self.payload = Some(member);
        Ok(())
    }

    fn encoded_len(&self) -> usize {
        let payload = match &self.payload {
            None => 0,
            Some(Payload::Protobuf(value)) => bytes::encoded_len(1, value),
            Some(Payload::Json(value)) => string::encoded_len(2, value),
            Some(Payload::Jspb(value)) => string::encoded_len(7, value),
            Some(Payload::Text(value)) => string::encoded_len(8, value),
        };
        let format = match self.requested_output_format {
            0 => 0,
            format => int32::encoded_len(3, &format),
        };
        let message_type = if self.message_type.is_empty() {
            0
        } else {
            string::encoded_len(4, &self.message_type)
        };
        let category = match self.test_category {
            0 => 0,
            category => int32::encoded_len(5, &category),
        };
        let print_unknown = if self.print_unknown_fields {
            bool::encoded_len(9, &true)
        } else {
            0
        };
        payload + format + message_type + category + print_unknown
    }

    fn clear(&mut self) {
        *self = Self::default();
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::protocol::WireFormat;

    #[test]
    fn decodes_a_request_as_the_runner_sends_it_skipping_the_unmodelled_field() {
        let wire = b"\x0a\x02\x08\x01\
            \x18\x01\
            \x22\x07a.Proto\
            \x28\x01\
            \x32\x02\x08\x01\
            \x48\x01";
        let request = ConformanceRequest::decode(&wire[..]).unwrap();
        let expected = ConformanceRequest {
            payload: Some(Payload::Protobuf(vec![0x08, 0x01])),
            requested_output_format: 1,
            message_type: "a.Proto".to_owned(),
            test_category: 1,
            print_unknown_fields: true,
        };
        assert_eq!(request, expected);
    }

    #[test]
    fn the_last_payload_member_wins() {
        let wire = b"\x0a\x01\x00\x12\x02{}";
        let request = ConformanceRequest::decode(&wire[..]).unwrap();
        assert_eq!(request.payload, Some(Payload::Json("{}".to_owned())));
    }

    #[test]
    fn every_payload_member_round_trips_with_its_length() {
        let members = [
            Payload::Protobuf(Vec::new()),
            Payload::Json("{}".to_owned()),
            Payload::Jspb("[]".to_owned()),
            Payload::Text("a: 1".to_owned()),
        ];
        for member in members {
            let request = ConformanceRequest {
                payload: Some(member),
                requested_output_format: WireFormat::TextFormat as i32,
                message_type: "a.Proto".to_owned(),
                test_category: 3,
                print_unknown_fields: true,
            };
            let wire = request.encode_to_vec();
            assert_eq!(wire.len(), request.encoded_len(), "{request:?}");
            assert_eq!(ConformanceRequest::decode(&wire[..]).unwrap(), request);
        }
    }
}
