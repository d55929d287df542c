use ::bytes::Buf;

use super::context::DecodeContext;
use super::group::{merge_group_fields, unmatched_end_group};
use super::length_delimited::decode_length;
use super::varint::decode_varint;
use super::wire_type::WireType;
use crate::DecodeError;

/// Consumes the value of a field that the message does not know.
///
/// Every wire type is skipped; a group is skipped up to the end-group key of the same field
/// number, nested groups included, each nested group taking one level of the context's
/// recursion budget. An end-group key with no group open is an error.
pub fn skip_field(
    wire_type: WireType,
    tag: u32,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    match wire_type {
        WireType::Varint => decode_varint(buf).map(drop),
        WireType::SixtyFourBit => skip_bytes(8, buf),
        WireType::ThirtyTwoBit => skip_bytes(4, buf),
        WireType::LengthDelimited => {
            let len = decode_length(buf)?;
            skip_bytes(len, buf)
        }
        WireType::StartGroup => {
            let ctx = ctx.enter_recursion()?;
            merge_group_fields(tag, buf, |field_tag, field_wire_type, buf| {
                skip_field(field_wire_type, field_tag, buf, ctx.clone())
            })
        }
        WireType::EndGroup => Err(unmatched_end_group(tag)),
    }
}

fn skip_bytes(len: usize, buf: &mut impl Buf) -> Result<(), DecodeError> {
    if buf.remaining() < len {
        return Err(DecodeError::new("buffer underflow: value is truncated"));
    }
    buf.advance(len);
    Ok(())
}
