use ::bytes::{Buf, BufMut};
use alloc::boxed::Box;
use alloc::vec::Vec;
use core::fmt::Debug;

use crate::encoding::encode_varint;
use crate::encoding::length_cache::{LengthRecord, LengthSink, LengthSource};
use crate::encoding::length_delimited::{decode_end, encoded_len};
use crate::encoding::message::merge_fields;
use crate::encoding::wire_type::WireType;
use crate::encoding::DecodeContext;
use crate::{DecodeError, EncodeError};

/// A Protocol Buffers message: a value that can be written to and read from the wire format.
///
/// `#[derive(Message)]` implements the four required methods; the provided methods build
/// encoding and decoding of whole messages on them.
pub trait Message: Debug + Send + Sync {
    /// Writes the message's fields, without a length prefix, to `buf`, which must have room
    /// for [`encoded_len`](Message::encoded_len) bytes.
    fn encode_raw(&self, buf: &mut impl BufMut);

    /// Decodes the value of field `tag`, whose key has just been read, from `buf` and merges
    /// it into the message; an unknown field is skipped, or kept in the message's
    /// [`UnknownFields`](crate::UnknownFields) if it has them.
    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError>;

    /// The number of bytes that [`encode_raw`](Message::encode_raw) writes.
    fn encoded_len(&self) -> usize;

    /// Resets every field to its default value.
    fn clear(&mut self);

    /// [`encoded_len`](Message::encoded_len), keeping in `lengths` the lengths that writing
    /// needs again (those of nested messages and packed varint runs), in the order in which
    /// [`encode_raw_in`](Message::encode_raw_in) asks for them.
    ///
    /// The two methods go together: an implementation that provides one provides both, and
    /// both visit the same nested messages and runs in the same order. The provided ones keep
    /// nothing and take nothing.
    #[doc(hidden)]
    #[inline]
    fn encoded_len_in(&self, lengths: &mut impl LengthSink) -> usize {
        let _ = lengths;
        self.encoded_len()
    }

    /// [`encode_raw`](Message::encode_raw), taking the lengths that
    /// [`encoded_len_in`](Message::encoded_len_in) kept from `lengths`.
    #[doc(hidden)]
    #[inline]
    fn encode_raw_in(&self, buf: &mut impl BufMut, lengths: &mut impl LengthSource) {
        let _ = lengths;
        self.encode_raw(buf);
    }

    /// Writes the message to `buf`; an error, writing nothing, when `buf` has too little room.
    #[inline]
    fn encode(&self, buf: &mut impl BufMut) -> Result<(), EncodeError> {
        let mut lengths = LengthRecord::new();
        let required = self.encoded_len_in(&mut lengths);
        check_capacity(required, buf)?;
        self.encode_raw_in(buf, &mut lengths.cursor());
        Ok(())
    }

    /// Writes the message to a new vector of exactly its length.
    #[inline]
    fn encode_to_vec(&self) -> Vec<u8> {
        let mut lengths = LengthRecord::new();
        let mut buf = Vec::with_capacity(self.encoded_len_in(&mut lengths));
        self.encode_raw_in(&mut buf, &mut lengths.cursor());
        buf
    }

    /// Writes the message preceded by its length as a varint; an error, writing nothing, when
    /// `buf` has too little room.
    #[inline]
    fn encode_length_delimited(&self, buf: &mut impl BufMut) -> Result<(), EncodeError> {
        let mut lengths = LengthRecord::new();
        let len = self.encoded_len_in(&mut lengths);
        check_capacity(encoded_len(len), buf)?;
        encode_varint(len as u64, buf);
        self.encode_raw_in(buf, &mut lengths.cursor());
        Ok(())
    }

    /// Writes the message preceded by its length to a new vector.
    #[inline]
    fn encode_length_delimited_to_vec(&self) -> Vec<u8> {
        let mut lengths = LengthRecord::new();
        let len = self.encoded_len_in(&mut lengths);
        let mut buf = Vec::with_capacity(encoded_len(len));
        encode_varint(len as u64, &mut buf);
        self.encode_raw_in(&mut buf, &mut lengths.cursor());
        buf
    }

    /// Decodes a message from all of `buf`.
    fn decode(buf: impl Buf) -> Result<Self, DecodeError>
    where
        Self: Default,
    {
        Self::decode_with_context(buf, DecodeContext::default())
    }

    /// Decodes a message from all of `buf`, with the recursion limit of `ctx`.
    fn decode_with_context(buf: impl Buf, ctx: DecodeContext) -> Result<Self, DecodeError>
    where
        Self: Default,
    {
        let mut message = Self::default();
        message.merge_with_context(buf, ctx)?;
        Ok(message)
    }

    /// Decodes a message preceded by its length; bytes after it stay in `buf`.
    fn decode_length_delimited(buf: impl Buf) -> Result<Self, DecodeError>
    where
        Self: Default,
    {
        let mut message = Self::default();
        message.merge_length_delimited(buf)?;
        Ok(message)
    }

    /// Decodes all of `buf` and merges it into the message: scalars that it sets replace
    /// theirs, repeated fields and maps grow, nested messages merge.
    fn merge(&mut self, buf: impl Buf) -> Result<(), DecodeError>
    where
        Self: Sized,
    {
        self.merge_with_context(buf, DecodeContext::default())
    }

    /// [`merge`](Message::merge) with the recursion limit of `ctx`.
    fn merge_with_context(
        &mut self,
        mut buf: impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError>
    where
        Self: Sized,
    {
        merge_fields(self, &mut buf, 0, ctx)
    }

    /// Decodes a message preceded by its length and merges it into the message; bytes after
    /// it stay in `buf`.
    fn merge_length_delimited(&mut self, mut buf: impl Buf) -> Result<(), DecodeError>
    where
        Self: Sized,
    {
        let end = decode_end(&mut buf)?;
        merge_fields(self, &mut buf, end, DecodeContext::default())
    }
}

fn check_capacity(required: usize, buf: &impl BufMut) -> Result<(), EncodeError> {
    let remaining = buf.remaining_mut();
    if required > remaining {
        return Err(EncodeError::new(required, remaining));
    }
    Ok(())
}

/// A boxed message encodes and decodes as the message itself, so that recursive message
/// types can hold their nested messages in boxes.
impl<M: Message> Message for Box<M> {
    fn encode_raw(&self, buf: &mut impl BufMut) {
        (**self).encode_raw(buf);
    }

    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        (**self).merge_field(tag, wire_type, buf, ctx)
    }

    fn encoded_len(&self) -> usize {
        (**self).encoded_len()
    }

    fn clear(&mut self) {
        (**self).clear();
    }

    fn encoded_len_in(&self, lengths: &mut impl LengthSink) -> usize {
        (**self).encoded_len_in(lengths)
    }

    fn encode_raw_in(&self, buf: &mut impl BufMut, lengths: &mut impl LengthSource) {
        (**self).encode_raw_in(buf, lengths);
    }
}
