//! Base-128 varints: seven bits per byte, least significant group first, the high bit set
//! on every byte but the last.

use ::bytes::{Buf, BufMut};

use crate::DecodeError;

/// A 64-bit value takes at most ten bytes.
const MAX_VARINT_LEN: usize = 10;

/// Writes `value` as a varint of one to ten bytes.
pub fn encode_varint(mut value: u64, buf: &mut impl BufMut) {
    let mut bytes = [0u8; MAX_VARINT_LEN];
    let mut len = 0;
    while value >= 0x80 {
        bytes[len] = (value as u8) | 0x80;
        value >>= 7;
        len += 1;
    }
    bytes[len] = value as u8;
    buf.put_slice(&bytes[..=len]);
}

/// Reads a varint; an error when the input ends inside it, when it runs past ten bytes,
/// or when its tenth byte carries bits beyond the 64th.
pub fn decode_varint(buf: &mut impl Buf) -> Result<u64, DecodeError> {
    let mut value = 0u64;
    for index in 0..MAX_VARINT_LEN - 1 {
        let byte = next_byte(buf)?;
        value |= u64::from(byte & 0x7f) << (7 * index);
        if byte < 0x80 {
            return Ok(value);
        }
    }
    // The tenth byte may only supply bit 63.
    match next_byte(buf)? {
        last @ (0 | 1) => Ok(value | u64::from(last) << 63),
        last if last >= 0x80 => Err(DecodeError::new("invalid varint: longer than ten bytes")),
        _ => Err(DecodeError::new("invalid varint: value exceeds 64 bits")),
    }
}

fn next_byte(buf: &mut impl Buf) -> Result<u8, DecodeError> {
    if buf.has_remaining() {
        Ok(buf.get_u8())
    } else {
        Err(DecodeError::new("invalid varint: input ends inside it"))
    }
}

/// The number of bytes that [`encode_varint`] writes for `value`.
pub fn encoded_len_varint(value: u64) -> usize {
    // Seven significant bits per byte, and at least one byte for zero.
    let significant_bits = 64 - (value | 1).leading_zeros() as usize;
    (significant_bits + 6) / 7
}
