//! The codec of group fields: the message's fields between a start-group key and the
//! end-group key of the same field number.

use ::bytes::{Buf, BufMut};
use alloc::format;
use alloc::vec::Vec;

use super::field_head::FieldHead;
use super::key::{decode_key, key_len};
use super::length_cache::{Fresh, LengthSink, LengthSource, Unrecorded};
use super::repeated::merge_new_element;
use super::wire_type::{check_wire_type, WireType};
use super::DecodeContext;
use crate::{DecodeError, Message};

/// Writes `msg` as group field `tag`.
#[inline]
pub fn encode<M: Message>(tag: u32, msg: &M, buf: &mut impl BufMut) {
    encode_in(tag, msg, buf, &mut Fresh);
}

/// [`encode`] with the lengths of the messages inside the group kept in `lengths`.
#[doc(hidden)]
#[inline]
pub fn encode_in<M: Message>(
    tag: u32,
    msg: &M,
    buf: &mut impl BufMut,
    lengths: &mut impl LengthSource,
) {
    FieldHead::new(tag, WireType::StartGroup).put(buf);
    msg.encode_raw_in(buf, lengths);
    FieldHead::new(tag, WireType::EndGroup).put(buf);
}

/// Merges one occurrence of group field `tag` into `msg`, reading up to and including its
/// end-group key, one recursion level deeper.
#[inline]
pub fn merge<M: Message>(
    tag: u32,
    wire_type: WireType,
    msg: &mut M,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::StartGroup, wire_type)?;
    let ctx = ctx.enter_recursion()?.in_group();
    merge_group_fields(tag, buf, |field_tag, field_wire_type, buf| {
        msg.merge_field(field_tag, field_wire_type, buf, ctx)
    })
}

/// Decodes one occurrence of a repeated group field as a new message and appends it.
#[inline]
pub fn merge_repeated<M: Message + Default>(
    tag: u32,
    wire_type: WireType,
    messages: &mut Vec<M>,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::StartGroup, wire_type)?;
    merge_new_element(messages, |msg| merge(tag, wire_type, msg, buf, ctx))
}

/// The number of bytes that [`encode`] writes.
#[inline]
pub fn encoded_len<M: Message>(tag: u32, msg: &M) -> usize {
    encoded_len_in(tag, msg, &mut Unrecorded)
}

/// [`encoded_len`], keeping the lengths of the messages inside the group in `lengths`; a
/// group's own length is not written, so it is not kept.
#[doc(hidden)]
#[inline]
pub fn encoded_len_in<M: Message>(tag: u32, msg: &M, lengths: &mut impl LengthSink) -> usize {
    2 * key_len(tag) + msg.encoded_len_in(lengths)
}

/// The number of bytes that writing every message as group field `tag` takes.
#[inline]
pub fn encoded_len_repeated<M: Message>(tag: u32, messages: &[M]) -> usize {
    encoded_len_repeated_in(tag, messages, &mut Unrecorded)
}

/// [`encoded_len_repeated`], keeping the lengths of the messages inside the groups in
/// `lengths`.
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

/// Hands every field of the group opened for field `tag` to `field`, and consumes the
/// group's end-group key.
#[inline]
pub(crate) fn merge_group_fields<B: Buf>(
    tag: u32,
    buf: &mut B,
    mut field: impl FnMut(u32, WireType, &mut B) -> Result<(), DecodeError>,
) -> Result<(), DecodeError> {
    loop {
        if !buf.has_remaining() {
            return Err(DecodeError::new(format!(
                "unterminated group: input ends before the end-group key of field {tag}"
            )));
        }
        let (field_tag, wire_type) = decode_key(buf)?;
        if wire_type == WireType::EndGroup {
            return if field_tag == tag {
                Ok(())
            } else {
                Err(DecodeError::new(format!(
                    "end-group key of field {field_tag} inside the group of field {tag}"
                )))
            };
        }
        field(field_tag, wire_type, buf)?;
    }
}

/// The error for an end-group key of field `tag` where no group is open.
#[cold]
pub(crate) fn unmatched_end_group(tag: u32) -> DecodeError {
    DecodeError::new(format!("end-group key of field {tag} with no group open"))
}
