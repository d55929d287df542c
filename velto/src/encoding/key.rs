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
    let key = decode_varint(buf)?;
    let Ok(key) = u32::try_from(key) else {
        return Err(invalid_key(key));
    };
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
