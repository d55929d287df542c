//! The codec of embedded message fields: a length-delimited run of the message's fields.

use ::bytes::{Buf, BufMut};
use alloc::vec::Vec;

use super::field_head::FieldHead;
use super::group::unmatched_end_group;
use super::key::{decode_key, key_len};
use super::length_cache::{Fresh, LengthSink, LengthSource, Unrecorded};
use super::length_delimited::{self, decode_end, read_until};
use super::repeated::merge_new_element;
use super::wire_type::{check_wire_type, WireType};
use super::DecodeContext;
use crate::{DecodeError, Message};

/// Writes `msg` as field `tag`.
#[inline]
pub fn encode<M: Message>(tag: u32, msg: &M, buf: &mut impl BufMut) {
    encode_in(tag, msg, buf, &mut Fresh);
}

/// [`encode`] with the length that measuring kept in `lengths`.
#[doc(hidden)]
#[inline]
pub fn encode_in<M: Message>(
    tag: u32,
    msg: &M,
    buf: &mut impl BufMut,
    lengths: &mut impl LengthSource,
) {
    FieldHead::new(tag, WireType::LengthDelimited).put_with_len(lengths.nested(msg), buf);
    msg.encode_raw_in(buf, lengths);
}

/// Merges one occurrence of the field into `msg`: fields that it sets replace scalars,
/// extend repeated fields and merge into nested messages, so that several occurrences of
/// an embedded message combine as the encoding rules require.
///
/// The nested fields are read straight from `buf`, one recursion level deeper.
#[inline]
pub fn merge<M: Message>(
    wire_type: WireType,
    msg: &mut M,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::LengthDelimited, wire_type)?;
    let ctx = ctx.enter_recursion()?;
    let end = decode_end(buf)?;
    merge_fields(msg, buf, end, ctx)
}

/// Decodes one occurrence of a repeated field as a new message and appends it.
#[inline]
pub fn merge_repeated<M: Message + Default>(
    wire_type: WireType,
    messages: &mut Vec<M>,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::LengthDelimited, wire_type)?;
    let ctx = ctx.enter_recursion()?;
    let end = decode_end(buf)?;
    merge_new_element(messages, |msg| merge_fields(msg, buf, end, ctx))
}

/// The number of bytes that [`encode`] writes.
#[inline]
pub fn encoded_len<M: Message>(tag: u32, msg: &M) -> usize {
    encoded_len_in(tag, msg, &mut Unrecorded)
}

/// [`encoded_len`], keeping the message's length in `lengths`.
#[doc(hidden)]
#[inline]
pub fn encoded_len_in<M: Message>(tag: u32, msg: &M, lengths: &mut impl LengthSink) -> usize {
    key_len(tag) + length_delimited::encoded_len(lengths.nested(msg))
}

/// The number of bytes that writing every message as field `tag` takes.
#[inline]
pub fn encoded_len_repeated<M: Message>(tag: u32, messages: &[M]) -> usize {
    encoded_len_repeated_in(tag, messages, &mut Unrecorded)
}

/// [`encoded_len_repeated`], keeping each message's length in `lengths`.
#[doc(hidden)]
#[inline]
pub fn encoded_len_repeated_in<M: Message>(
    tag: u32,
    messages: &[M],
    lengths: &mut impl LengthSink,
) -> usize {
    let mut len = 0;
    for msg in messages {
        len += encoded_len_in(tag, msg, lengths);
    }
    len
}

/// Merges fields into `msg` until `buf` is down to `end` remaining bytes.
#[inline]
pub(crate) fn merge_fields<M: Message + ?Sized, B: Buf>(
    msg: &mut M,
    buf: &mut B,
    end: usize,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    let ctx = ctx.in_message_ending_at(end);
    read_until(buf, end, |buf| {
        let (tag, wire_type) = decode_key(buf)?;
        if wire_type == WireType::EndGroup {
            return Err(unmatched_end_group(tag));
        }
        msg.merge_field(tag, wire_type, buf, ctx)
    })
}
