//! Base-128 varints: seven bits per byte, least significant group first, the high bit set
//! on every byte but the last.

use ::bytes::{Buf, BufMut};

use super::numeric::varint_in_window;
use crate::DecodeError;

/// A 64-bit value takes at most ten bytes.
const MAX_VARINT_LEN: usize = 10;

/// Writes `value` as a varint of one to ten bytes.
#[inline]
pub fn encode_varint(mut value: u64, buf: &mut impl BufMut) {
    // Byte by byte: a buffer's `put_u8` is a store, where a slice of a few bytes would be
    // copied by a call.
    while value >= 0x80 {
        buf.put_u8((value as u8) | 0x80);
        value >>= 7;
    }
    buf.put_u8(value as u8);
}

/// Reads a varint; an error when the input ends inside it, when it runs past ten bytes,
/// or when its tenth byte carries bits beyond the 64th.
#[inline(always)]
pub fn decode_varint(buf: &mut impl Buf) -> Result<u64, DecodeError> {
    // Keys, lengths and most numbers take one or two bytes: read those where they are used.
    let chunk = buf.chunk();
    if let Some(&first) = chunk.first() {
        if first < 0x80 {
            buf.advance(1);
            return Ok(u64::from(first));
        }
        if let Some(&second) = chunk.get(1) {
            if second < 0x80 {
                buf.advance(2);
                return Ok(u64::from(first & 0x7f) | u64::from(second) << 7);
            }
        }
    }
    decode_varint_long(buf)
}

/// Reads a varint of any length.
#[inline]
fn decode_varint_long(buf: &mut impl Buf) -> Result<u64, DecodeError> {
    let chunk = buf.chunk();
    // A contiguous run of ten bytes holds any varint. Three bytes (lengths of large fields,
    // numbers up to two million) are read as they are; a longer one has its end found and its
    // groups gathered a word at a time, and a malformed one is read again byte by byte for its
    // error.
    if let Some(bytes) = chunk.get(..MAX_VARINT_LEN) {
        let bytes: &[u8; MAX_VARINT_LEN] = bytes.try_into().expect("ten bytes");
        let (value, len) = if bytes[2] < 0x80 {
            let low = u64::from(bytes[0] & 0x7f) | u64::from(bytes[1] & 0x7f) << 7;
            (low | u64::from(bytes[2]) << 14, 3)
        } else {
            match varint_in_window(bytes) {
                Some(read) => read,
                None => decode_varint_with(|index| Ok(bytes[index]))?,
            }
        };
        buf.advance(len);
        return Ok(value);
    }
    // The last bytes of the input, all in this chunk: read them there, checking each index.
    if chunk.len() == buf.remaining() {
        let (value, len) =
            decode_varint_with(|index| chunk.get(index).copied().ok_or_else(input_ends))?;
        buf.advance(len);
        return Ok(value);
    }
    decode_varint_slow(buf)
}

/// Reads a varint byte by byte, across the chunks of a buffer.
#[inline(never)]
fn decode_varint_slow(buf: &mut impl Buf) -> Result<u64, DecodeError> {
    decode_varint_with(|_| next_byte(buf)).map(|(value, _)| value)
}

/// Decodes a varint from the bytes that `byte(0)`, `byte(1)`, ... answer, asking for each byte
/// once and only until the varint ends; answers its value and its length.
#[inline(always)]
fn decode_varint_with(
    mut byte: impl FnMut(usize) -> Result<u8, DecodeError>,
) -> Result<(u64, usize), DecodeError> {
    let mut value = 0u64;
    for index in 0..MAX_VARINT_LEN - 1 {
        let next = byte(index)?;
        value |= u64::from(next & 0x7f) << (7 * index);
        if next < 0x80 {
            return Ok((value, index + 1));
        }
    }
    // The tenth byte may only supply bit 63.
    match byte(MAX_VARINT_LEN - 1)? {
        last @ (0 | 1) => Ok((value | u64::from(last) << 63, MAX_VARINT_LEN)),
        last if last >= 0x80 => Err(DecodeError::new("invalid varint: longer than ten bytes")),
        _ => Err(DecodeError::new("invalid varint: value exceeds 64 bits")),
    }
}

fn next_byte(buf: &mut impl Buf) -> Result<u8, DecodeError> {
    if buf.has_remaining() {
        Ok(buf.get_u8())
    } else {
        Err(input_ends())
    }
}

#[cold]
fn input_ends() -> DecodeError {
    DecodeError::new("invalid varint: input ends inside it")
}

/// The number of bytes that [`encode_varint`] writes for `value`.
#[inline]
pub fn encoded_len_varint(value: u64) -> usize {
    // Looked up by the index of the highest set bit (zero takes one byte, like one): fewer
    // instructions than computing the rounded-up `bits / 7`.
    usize::from(LEN_BY_HIGHEST_BIT[(value | 1).ilog2() as usize])
}

/// The length of a varint whose highest set bit is bit `index`: seven bits per byte.
const LEN_BY_HIGHEST_BIT: [u8; 64] = {
    let mut lens = [0u8; 64];
    let mut index = 0;
    while index < 64 {
        lens[index] = (index / 7 + 1) as u8;
        index += 1;
    }
    lens
};
