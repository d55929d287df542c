//! Bytes gathered on the stack so that a buffer takes them in one write.
//!
//! A buffer checks its room on every write. Generated code passes constant field numbers, so the
//! length of a key, and of a key followed by a fixed-width value or a one-byte varint, is known
//! at compile time: written as one slice it costs one check and a few stores, where writing it
//! byte by byte costs a check and a length update per byte. The numeric codecs gather packed
//! runs into blocks of their own for the same reason.

use ::bytes::BufMut;

use super::varint::encode_varint;
use super::wire_type::WireType;

/// A key takes at most five bytes, a value's head at most eight (a fixed64; a varint's head
/// staged after a key takes three).
const HEAD_CAPACITY: usize = 13;

/// Up to `CAPACITY` bytes waiting to be written.
pub(crate) struct Staged<const CAPACITY: usize> {
    bytes: [u8; CAPACITY],
    len: usize,
}

/// A field's key and the first bytes of its value.
pub(crate) type FieldHead = Staged<HEAD_CAPACITY>;

impl FieldHead {
    /// The key that starts field `tag` with the given wire type.
    #[inline(always)]
    pub(crate) fn new(tag: u32, wire_type: WireType) -> FieldHead {
        // Written out rather than through `with_varint`, which the compiler does not fold into
        // constant bytes for a constant key (a third more instructions to encode a message).
        let mut head = Staged::empty();
        let mut key = u64::from(tag) << 3 | wire_type as u64;
        while key >= 0x80 {
            head = head.with_byte((key as u8) | 0x80);
            key >>= 7;
        }
        head.with_byte(key as u8)
    }

    /// Writes the head and then the length prefix `len`: one write for a length below 128,
    /// which most are. A longer one precedes at least 128 bytes of payload, whose copy costs
    /// more than writing the prefix byte by byte; a short head keeps the codecs small enough to
    /// be inlined.
    #[inline(always)]
    pub(crate) fn put_with_len(self, len: usize, buf: &mut impl BufMut) {
        if len < 1 << 7 {
            self.with_byte(len as u8).put(buf);
        } else {
            self.put(buf);
            encode_varint(len as u64, buf);
        }
    }

    /// Writes the head and then `value` as a varint: one write of a length known at compile
    /// time for a value of up to three bytes (below 2^21), which most numbers are.
    #[inline(always)]
    pub(crate) fn put_with_varint(self, value: u64, buf: &mut impl BufMut) {
        if value < 1 << 7 {
            self.with_byte(value as u8).put(buf);
        } else if value < 1 << 14 {
            self.with_byte(value as u8 | 0x80)
                .with_byte((value >> 7) as u8)
                .put(buf);
        } else if value < 1 << 21 {
            self.with_byte(value as u8 | 0x80)
                .with_byte((value >> 7) as u8 | 0x80)
                .with_byte((value >> 14) as u8)
                .put(buf);
        } else {
            self.put(buf);
            encode_varint(value, buf);
        }
    }
}

impl<const CAPACITY: usize> Staged<CAPACITY> {
    /// No bytes yet.
    #[inline(always)]
    pub(crate) fn empty() -> Self {
        Staged {
            bytes: [0; CAPACITY],
            len: 0,
        }
    }

    /// The bytes so far followed by `byte`.
    #[inline(always)]
    pub(crate) fn with_byte(mut self, byte: u8) -> Self {
        self.bytes[self.len] = byte;
        self.len += 1;
        self
    }

    /// The bytes so far followed by a fixed-width value's bytes.
    #[inline(always)]
    pub(crate) fn with_bytes<const N: usize>(mut self, bytes: [u8; N]) -> Self {
        self.bytes[self.len..self.len + N].copy_from_slice(&bytes);
        self.len += N;
        self
    }

    /// Writes the bytes.
    #[inline(always)]
    pub(crate) fn put(self, buf: &mut impl BufMut) {
        buf.put_slice(&self.bytes[..self.len]);
    }
}
