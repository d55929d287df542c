//! Field keys: the field number shifted left by three bits, or'ed with the wire type,
//! written as a varint.

use ::bytes::{Buf, BufMut};
use alloc::format;

use super::varint::{decode_varint, encode_varint, encoded_len_varint};
use super::wire_type::WireType;
use crate::DecodeError;

/// Writes the key that starts field `tag` with the given wire type.
#[inline]
pub fn encode_key(tag: u32, wire_type: WireType, buf: &mut impl BufMut) {
    encode_varint(key_value(tag, wire_type), buf);
}

/// Reads a field key and answers its field number and wire type.
///
/// An error for a key that does not fit 32 bits, for field number 0, and for the wire
/// types 6 and 7, which do not exist.
#[inline(always)]
pub fn decode_key(buf: &mut impl Buf) -> Result<(u32, WireType), DecodeError> {
    // A key of one or two bytes, that of field numbers 1 to 2047, is read where it is used;
    // longer ones out of line, so that the field loop of a large message stays small.
    let chunk = buf.chunk();
    if let Some(&first) = chunk.first() {
        if first < 0x80 {
            buf.advance(1);
            return key_parts(u32::from(first));
        }
        if let Some(&second) = chunk.get(1) {
            if second < 0x80 {
                buf.advance(2);
                return key_parts(u32::from(first & 0x7f) | u32::from(second) << 7);
            }
        }
    }
    decode_long_key(buf)
}

/// [`decode_key`] for a key of three bytes or more, or one that continues in the next chunk.
#[inline(never)]
fn decode_long_key(buf: &mut impl Buf) -> Result<(u32, WireType), DecodeError> {
    let key = decode_varint(buf)?;
    let Ok(key) = u32::try_from(key) else {
        return Err(invalid_key(key));
    };
    key_parts(key)
}

/// The field number and wire type of `key`.
#[inline(always)]
fn key_parts(key: u32) -> Result<(u32, WireType), DecodeError> {
    let wire_type = WireType::try_from(key & 0x07)?;
    let tag = key >> 3;
    if tag == 0 {
        return Err(DecodeError::new("invalid field number: 0"));
    }
    Ok((tag, wire_type))
}

#[cold]
fn invalid_key(key: u64) -> DecodeError {
    DecodeError::new(format!("invalid key value: {key}"))
}

/// The number of bytes that the key of field `tag` takes, whatever its wire type.
#[inline]
pub fn key_len(tag: u32) -> usize {
    encoded_len_varint(key_value(tag, WireType::Varint))
}

#[inline]
fn key_value(tag: u32, wire_type: WireType) -> u64 {
    u64::from(tag) << 3 | wire_type as u64
}
