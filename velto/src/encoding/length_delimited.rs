//! Length prefixes and the bounded reading of the bytes they announce.
//!
//! A nested message is decoded straight from the enclosing buffer: its end is remembered as
//! the number of bytes that will remain after it, and its fields are read until the buffer
//! is down to that number. No payload is copied, and no nesting changes the buffer's type.

use ::bytes::Buf;
use alloc::format;

use super::varint::{decode_varint, encoded_len_varint};
use crate::DecodeError;

/// Reads a length prefix and checks that the buffer holds that many bytes, so that nothing
/// is ever reserved for bytes that the input does not have.
#[inline]
pub(crate) fn decode_length(buf: &mut impl Buf) -> Result<usize, DecodeError> {
    let len = decode_varint(buf)?;
    let remaining = buf.remaining();
    match usize::try_from(len) {
        Ok(len) if len <= remaining => Ok(len),
        _ => Err(length_beyond_input(len, remaining)),
    }
}

#[cold]
fn length_beyond_input(len: u64, remaining: usize) -> DecodeError {
    DecodeError::new(format!(
        "length prefix {len} exceeds the {remaining} remaining bytes"
    ))
}

/// Reads a length prefix and answers where its payload ends, as the number of bytes that
/// will remain in the buffer after it.
#[inline]
pub(crate) fn decode_end(buf: &mut impl Buf) -> Result<usize, DecodeError> {
    let len = decode_length(buf)?;
    Ok(buf.remaining() - len)
}

/// Calls `step` until the buffer is down to `end` remaining bytes; an error if a step
/// reads past that point.
#[inline]
pub(crate) fn read_until<B: Buf>(
    buf: &mut B,
    end: usize,
    mut step: impl FnMut(&mut B) -> Result<(), DecodeError>,
) -> Result<(), DecodeError> {
    while buf.remaining() > end {
        step(buf)?;
    }
    if buf.remaining() == end {
        Ok(())
    } else {
        Err(DecodeError::new(
            "a value runs past the end of its enclosing length-delimited field",
        ))
    }
}

/// The number of bytes that a payload of `len` bytes takes with its length prefix.
#[inline]
pub(crate) fn encoded_len(len: usize) -> usize {
    // Most payloads are shorter than 128 bytes: a predicted branch keeps the prefix's length
    // off the chain of additions that a nested message's length waits on, where the lookup by
    // highest bit would lengthen it by a load at every level.
    if len < 1 << 7 {
        len + 1
    } else {
        encoded_len_varint(len as u64) + len
    }
}
