//! The codec of `string` fields: length-delimited UTF-8.

use ::bytes::{Buf, BufMut};
use alloc::string::String;
use alloc::vec::Vec;
use core::mem;

use super::bytes;
use super::field_head::FieldHead;
use super::key::key_len;
use super::length_delimited::{self, decode_length};
use super::wire_type::{check_wire_type, WireType};
use super::DecodeContext;
use crate::DecodeError;

/// Writes `value` as field `tag`.
// `&String` rather than `&str`, so that the function can be handed to the map codecs as a
// function value over `String` keys and values, where no deref coercion applies.
#[allow(clippy::ptr_arg)]
#[inline]
pub fn encode(tag: u32, value: &String, buf: &mut impl BufMut) {
    FieldHead::new(tag, WireType::LengthDelimited).put_with_len(value.len(), buf);
    buf.put_slice(value.as_bytes());
}

/// Writes each value as its own occurrence of field `tag`.
#[inline]
pub fn encode_repeated(tag: u32, values: &[String], buf: &mut impl BufMut) {
    for value in values {
        encode(tag, value, buf);
    }
}

/// Reads one value into `value`, replacing what it held: the last occurrence wins.
///
/// Input that is not UTF-8 is an error and leaves `value` empty, so that a `String` never
/// holds invalid UTF-8.
#[inline]
pub fn merge(
    wire_type: WireType,
    value: &mut String,
    buf: &mut impl Buf,
    _ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::LengthDelimited, wire_type)?;
    let len = decode_length(buf)?;
    value.clear();
    if let Some(bytes) = buf.chunk().get(..len) {
        // The whole value lies in one chunk: copy it once, into the string's own allocation
        // where that is large enough, else into one of exactly its size, and check the copy.
        // Checking the copy rather than the input is faster: an allocation starts on a word
        // boundary, so the check runs a word at a time from the first byte.
        let mut owned = mem::take(value).into_bytes();
        if owned.capacity() < len {
            owned = Vec::with_capacity(len);
        }
        owned.clear();
        owned.extend_from_slice(bytes);
        *value = String::from_utf8(owned).map_err(|_| not_utf8())?;
        buf.advance(len);
        return Ok(());
    }
    merge_across_chunks(value, buf, len)
}

/// Reads the next `len` bytes of `buf`, which holds that many across its chunks, into the
/// empty `value`: gathered in the string's own allocation, then checked.
fn merge_across_chunks(
    value: &mut String,
    buf: &mut impl Buf,
    len: usize,
) -> Result<(), DecodeError> {
    let mut bytes = mem::take(value).into_bytes();
    bytes::copy_into(&mut bytes, buf, len);
    *value = String::from_utf8(bytes).map_err(|_| not_utf8())?;
    Ok(())
}

#[cold]
fn not_utf8() -> DecodeError {
    DecodeError::new("invalid string value: data is not UTF-8 encoded")
}

/// [`merge`] into an optional field, whose string is kept, and its allocation reused, when it
/// is already set.
#[doc(hidden)]
#[inline]
pub fn merge_optional(
    wire_type: WireType,
    value: &mut Option<String>,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    merge(wire_type, value.get_or_insert_with(String::new), buf, ctx)
}

/// Appends one occurrence of a repeated field to `values`.
#[inline]
pub fn merge_repeated(
    wire_type: WireType,
    values: &mut Vec<String>,
    buf: &mut impl Buf,
    _ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::LengthDelimited, wire_type)?;
    let len = decode_length(buf)?;
    if let Some(bytes) = buf.chunk().get(..len) {
        // The whole value lies in one chunk: copied once into an allocation of exactly its
        // size and checked there, as `merge` does, without the taking and restoring of a
        // string that `merge` needs.
        let mut owned = Vec::with_capacity(len);
        owned.extend_from_slice(bytes);
        values.push(String::from_utf8(owned).map_err(|_| not_utf8())?);
        buf.advance(len);
        return Ok(());
    }
    let mut value = String::new();
    merge_across_chunks(&mut value, buf, len)?;
    values.push(value);
    Ok(())
}

/// The number of bytes that [`encode`] writes.
// `&String` for the same reason as `encode`.
#[allow(clippy::ptr_arg)]
#[inline]
pub fn encoded_len(tag: u32, value: &String) -> usize {
    key_len(tag) + length_delimited::encoded_len(value.len())
}

/// The number of bytes that [`encode_repeated`] writes.
#[inline]
pub fn encoded_len_repeated(tag: u32, values: &[String]) -> usize {
    values.iter().map(|value| encoded_len(tag, value)).sum()
}
