//! The codec of `string` fields: length-delimited UTF-8.

use ::bytes::{Buf, BufMut};
use alloc::string::String;
use alloc::vec::Vec;
use core::mem;

use super::bytes;
use super::key::{encode_key, key_len};
use super::length_delimited;
use super::varint::encode_varint;
use super::wire_type::{check_wire_type, WireType};
use super::DecodeContext;
use crate::DecodeError;

/// Writes `value` as field `tag`.
// `&String` rather than `&str`, so that the function can be handed to the map codecs as a
// function value over `String` keys and values, where no deref coercion applies.
#[allow(clippy::ptr_arg)]
pub fn encode(tag: u32, value: &String, buf: &mut impl BufMut) {
    encode_key(tag, WireType::LengthDelimited, buf);
    encode_varint(value.len() as u64, buf);
    buf.put_slice(value.as_bytes());
}

/// Writes each value as its own occurrence of field `tag`.
pub fn encode_repeated(tag: u32, values: &[String], buf: &mut impl BufMut) {
    for value in values {
        encode(tag, value, buf);
    }
}

/// Reads one value into `value`, replacing what it held: the last occurrence wins.
///
/// Input that is not UTF-8 is an error and leaves `value` empty, so that a `String` never
/// holds invalid UTF-8.
pub fn merge(
    wire_type: WireType,
    value: &mut String,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::LengthDelimited, wire_type)?;
    // Decode into the string's own allocation, then check it before handing it back.
    let mut bytes = mem::take(value).into_bytes();
    bytes::merge(wire_type, &mut bytes, buf, ctx)?;
    *value = String::from_utf8(bytes)
        .map_err(|_| DecodeError::new("invalid string value: data is not UTF-8 encoded"))?;
    Ok(())
}

/// Appends one occurrence of a repeated field to `values`.
pub fn merge_repeated(
    wire_type: WireType,
    values: &mut Vec<String>,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    let mut value = String::new();
    merge(wire_type, &mut value, buf, ctx)?;
    values.push(value);
    Ok(())
}

/// The number of bytes that [`encode`] writes.
// `&String` for the same reason as `encode`.
#[allow(clippy::ptr_arg)]
pub fn encoded_len(tag: u32, value: &String) -> usize {
    key_len(tag) + length_delimited::encoded_len(value.len())
}

/// The number of bytes that [`encode_repeated`] writes.
pub fn encoded_len_repeated(tag: u32, values: &[String]) -> usize {
    values.iter().map(|value| encoded_len(tag, value)).sum()
}
