use ::bytes::Buf;
use alloc::vec::Vec;

use super::context::DecodeContext;
use super::group::{merge_group_fields, unmatched_end_group};
use super::key::encode_key;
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
                skip_field(field_wire_type, field_tag, buf, ctx)
            })
        }
        WireType::EndGroup => Err(unmatched_end_group(tag)),
    }
}

/// Skips a field as [`skip_field`] does and appends the whole field to `out`: its key, then
/// its value exactly as the input held it.
///
/// The key has already been read when a message's `merge_field` is called, so it is written
/// anew from `tag` and `wire_type`, as the shortest varint; every byte after it is copied
/// from `buf` unchanged, never decoded and encoded again. A group is copied whole, up to and
/// including its end-group key, nested groups and their keys included. Nothing is reserved
/// beyond the bytes that the input holds. On an error `out` is left as it was.
pub fn skip_field_into(
    wire_type: WireType,
    tag: u32,
    buf: &mut impl Buf,
    ctx: DecodeContext,
    out: &mut Vec<u8>,
) -> Result<(), DecodeError> {
    let start = out.len();
    encode_key(tag, wire_type, out);
    let mut recording = Recording { buf, out };
    let skipped = skip_field(wire_type, tag, &mut recording, ctx);
    if skipped.is_err() {
        out.truncate(start);
    }
    skipped
}

fn skip_bytes(len: usize, buf: &mut impl Buf) -> Result<(), DecodeError> {
    if buf.remaining() < len {
        return Err(DecodeError::new("buffer underflow: value is truncated"));
    }
    buf.advance(len);
    Ok(())
}

/// A buffer that reads from `buf` and appends every byte it consumes to `out`, so that a
/// field skipped through it is copied byte for byte.
struct Recording<'a, B> {
    buf: &'a mut B,
    out: &'a mut Vec<u8>,
}

impl<B: Buf> Buf for Recording<'_, B> {
    fn remaining(&self) -> usize {
        self.buf.remaining()
    }

    fn chunk(&self) -> &[u8] {
        self.buf.chunk()
    }

    fn advance(&mut self, mut cnt: usize) {
        while cnt > 0 {
            let chunk = self.buf.chunk();
            let len = cnt.min(chunk.len());
            if len == 0 {
                // Past the end: the inner buffer reports the misuse as `Buf` requires.
                self.buf.advance(cnt);
                return;
            }
            self.out.extend_from_slice(&chunk[..len]);
            self.buf.advance(len);
            cnt -= len;
        }
    }
}
