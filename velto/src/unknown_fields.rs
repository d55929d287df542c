//! The fields of a message that its declaration does not know, kept byte for byte so that a
//! message decoded with an older schema loses nothing when it is encoded again.

use ::bytes::{Buf, BufMut};
use alloc::vec::Vec;
use core::fmt;

use crate::encoding::wire_type::WireType;
use crate::encoding::{encode_key, encode_varint, key_len, skip_field_into, DecodeContext};
use crate::DecodeError;

/// The unrecognised fields of a message, in the order in which they arrived, each as its
/// key followed by its value exactly as the input held it.
///
/// A struct deriving `Message` keeps them in a field marked `#[velto(unknown_fields)]`: its
/// `merge_field` stores every field whose tag it does not know here, `encode_raw` writes them
/// after the known fields, `encoded_len` counts them and `clear` empties them. Two values
/// are equal when they hold the same fields in the same order, byte for byte.
///
/// A field's key is written anew from its field number and wire type, as the shortest varint
/// (the derived `merge_field` receives the key already decoded); its value is copied raw.
#[derive(Clone, Default, PartialEq, Eq)]
pub struct UnknownFields {
    /// The fields one after the other, each key included.
    bytes: Vec<u8>,
    /// Where each field lies in `bytes`, in arrival order.
    fields: Vec<FieldSpan>,
}

#[derive(Clone, Copy, PartialEq, Eq)]
struct FieldSpan {
    tag: u32,
    wire_type: WireType,
    start: usize,
    end: usize,
}

impl UnknownFields {
    /// Reads the value of field `tag`, whose key has just been read, from `buf` and keeps the
    /// whole field after those already held.
    ///
    /// A group is kept up to and including its end-group key, nested groups included, each
    /// level taking one from the recursion budget of `ctx`. Malformed input (a truncated
    /// value, an end-group key of another field, nesting past the limit) is an error, and
    /// leaves the fields held before unchanged.
    pub fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        let start = self.bytes.len();
        skip_field_into(wire_type, tag, buf, ctx, &mut self.bytes)?;
        self.fields.push(FieldSpan {
            tag,
            wire_type,
            start,
            end: self.bytes.len(),
        });
        Ok(())
    }

    /// Keeps the varint field `tag` of `value` after the fields already held, as a closed
    /// enumeration field keeps a number that its enumeration does not name.
    pub(crate) fn push_varint(&mut self, tag: u32, value: u64) {
        let start = self.bytes.len();
        encode_key(tag, WireType::Varint, &mut self.bytes);
        encode_varint(value, &mut self.bytes);
        self.fields.push(FieldSpan {
            tag,
            wire_type: WireType::Varint,
            start,
            end: self.bytes.len(),
        });
    }

    /// The value of the last field held, its key left out: a length-delimited field's length
    /// and payload.
    pub(crate) fn last_value(&self) -> &[u8] {
        self.fields.last().map_or(&[], |field| {
            &self.bytes[field.start + key_len(field.tag)..field.end]
        })
    }

    /// Drops the last field held.
    pub(crate) fn pop(&mut self) {
        if let Some(field) = self.fields.pop() {
            self.bytes.truncate(field.start);
        }
    }

    /// Writes every field held, in arrival order, to `buf`.
    pub fn encode_raw(&self, buf: &mut impl BufMut) {
        buf.put_slice(&self.bytes);
    }

    /// The number of bytes that [`encode_raw`](UnknownFields::encode_raw) writes.
    pub fn encoded_len(&self) -> usize {
        self.bytes.len()
    }

    /// The number of fields held.
    pub fn len(&self) -> usize {
        self.fields.len()
    }

    /// Whether no field is held.
    pub fn is_empty(&self) -> bool {
        self.fields.is_empty()
    }

    /// Drops every field held.
    pub fn clear(&mut self) {
        self.bytes.clear();
        self.fields.clear();
    }

    /// The fields in arrival order: each field's number, its wire type, and its bytes, key
    /// included, as [`encode_raw`](UnknownFields::encode_raw) writes them.
    pub fn iter(
        &self,
    ) -> impl ExactSizeIterator<Item = (u32, WireType, &[u8])> + DoubleEndedIterator + '_ {
        self.fields.iter().map(|field| {
            (
                field.tag,
                field.wire_type,
                &self.bytes[field.start..field.end],
            )
        })
    }
}

/// Lists the fields as `number: WireType`, in arrival order: `[4: Varint, 9: StartGroup]`.
impl fmt::Debug for UnknownFields {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_list()
            .entries(self.fields.iter().map(FieldKey::of))
            .finish()
    }
}

/// A field's number and wire type, as the `Debug` form of [`UnknownFields`] shows them.
struct FieldKey(u32, WireType);

impl FieldKey {
    fn of(field: &FieldSpan) -> FieldKey {
        FieldKey(field.tag, field.wire_type)
    }
}

impl fmt::Debug for FieldKey {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{}: {:?}", self.0, self.1)
    }
}
