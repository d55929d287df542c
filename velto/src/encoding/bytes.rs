//! The codec of `bytes` fields, held either as `Vec<u8>` or as the shared buffer `Bytes`.

use ::bytes::{Buf, BufMut, Bytes};
use alloc::vec::Vec;

use super::field_head::FieldHead;
use super::key::key_len;
use super::length_delimited::{self, decode_length};
use super::wire_type::{check_wire_type, WireType};
use super::DecodeContext;
use crate::DecodeError;
use sealed::ByteStorage;

/// A type that can hold the value of a `bytes` field: `Vec<u8>` or [`Bytes`].
///
/// Sealed: the codec relies on exactly these two.
pub trait BytesAdapter: ByteStorage {}

impl BytesAdapter for Vec<u8> {}
impl BytesAdapter for Bytes {}

mod sealed {
    use ::bytes::{Buf, BufMut, Bytes};
    use alloc::vec::Vec;

    use crate::encoding::repeated::make_room;

    pub trait ByteStorage: Default {
        fn byte_len(&self) -> usize;
        fn write_to(&self, buf: &mut impl BufMut);
        /// Replaces the content with the next `len` bytes of `buf`, which holds at least
        /// that many.
        fn replace_from(&mut self, buf: &mut impl Buf, len: usize);
    }

    impl ByteStorage for Vec<u8> {
        fn byte_len(&self) -> usize {
            self.len()
        }

        fn write_to(&self, buf: &mut impl BufMut) {
            buf.put_slice(self);
        }

        fn replace_from(&mut self, buf: &mut impl Buf, len: usize) {
            self.clear();
            make_room(self, len);
            super::copy_into(self, buf, len);
        }
    }

    impl ByteStorage for Bytes {
        fn byte_len(&self) -> usize {
            self.len()
        }

        fn write_to(&self, buf: &mut impl BufMut) {
            buf.put_slice(self);
        }

        fn replace_from(&mut self, buf: &mut impl Buf, len: usize) {
            // Shares the input's storage when the input is itself a `Bytes`.
            *self = buf.copy_to_bytes(len);
        }
    }
}

/// Writes `value` as field `tag`.
#[inline]
pub fn encode<A: BytesAdapter>(tag: u32, value: &A, buf: &mut impl BufMut) {
    FieldHead::new(tag, WireType::LengthDelimited).put_with_len(value.byte_len(), buf);
    value.write_to(buf);
}

/// Writes each value as its own occurrence of field `tag`.
#[inline]
pub fn encode_repeated<A: BytesAdapter>(tag: u32, values: &[A], buf: &mut impl BufMut) {
    for value in values {
        encode(tag, value, buf);
    }
}

/// Reads one value into `value`, replacing what it held: the last occurrence wins.
#[inline]
pub fn merge<A: BytesAdapter>(
    wire_type: WireType,
    value: &mut A,
    buf: &mut impl Buf,
    _ctx: DecodeContext,
) -> Result<(), DecodeError> {
    check_wire_type(WireType::LengthDelimited, wire_type)?;
    let len = decode_length(buf)?;
    value.replace_from(buf, len);
    Ok(())
}

/// [`merge`] into an optional field, whose value is kept, and its allocation reused, when it
/// is already set.
#[doc(hidden)]
#[inline]
pub fn merge_optional<A: BytesAdapter>(
    wire_type: WireType,
    value: &mut Option<A>,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    merge(wire_type, value.get_or_insert_with(A::default), buf, ctx)
}

/// Appends one occurrence of a repeated field to `values`.
#[inline]
pub fn merge_repeated<A: BytesAdapter>(
    wire_type: WireType,
    values: &mut Vec<A>,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    let mut value = A::default();
    merge(wire_type, &mut value, buf, ctx)?;
    values.push(value);
    Ok(())
}

/// Appends the next `len` bytes of `buf`, which holds at least that many, to `vec`.
#[inline]
pub(crate) fn copy_into(vec: &mut Vec<u8>, buf: &mut impl Buf, len: usize) {
    if let Some(bytes) = buf.chunk().get(..len) {
        vec.extend_from_slice(bytes);
        buf.advance(len);
    } else {
        vec.reserve(len);
        vec.put(Buf::take(buf, len));
    }
}

/// The number of bytes that [`encode`] writes.
#[inline]
pub fn encoded_len<A: BytesAdapter>(tag: u32, value: &A) -> usize {
    key_len(tag) + length_delimited::encoded_len(value.byte_len())
}

/// The number of bytes that [`encode_repeated`] writes.
#[inline]
pub fn encoded_len_repeated<A: BytesAdapter>(tag: u32, values: &[A]) -> usize {
    values.iter().map(|value| encoded_len(tag, value)).sum()
}
