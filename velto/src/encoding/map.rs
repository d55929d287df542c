//! What the map codecs share: a map is a repeated field of entry messages, each holding the
//! key as field 1 and the value as field 2.
//!
//! Every entry is written with both its key and its value, even where they equal their
//! defaults, so that any decoder reads back the same pair whatever default it assumes.

use ::bytes::{Buf, BufMut};

use super::key::{decode_key, encode_key, key_len};
use super::length_delimited::{self, decode_end, read_until};
use super::skip::skip_field;
use super::varint::encode_varint;
use super::wire_type::WireType;
use super::DecodeContext;
use crate::DecodeError;

const KEY_TAG: u32 = 1;
const VALUE_TAG: u32 = 2;

pub(crate) fn encode<'a, K: 'a, V: 'a, B: BufMut>(
    key_encode: impl Fn(u32, &K, &mut B),
    key_encoded_len: impl Fn(u32, &K) -> usize,
    val_encode: impl Fn(u32, &V, &mut B),
    val_encoded_len: impl Fn(u32, &V) -> usize,
    tag: u32,
    entries: impl Iterator<Item = (&'a K, &'a V)>,
    buf: &mut B,
) {
    for (key, value) in entries {
        let len = key_encoded_len(KEY_TAG, key) + val_encoded_len(VALUE_TAG, value);
        encode_key(tag, WireType::LengthDelimited, buf);
        encode_varint(len as u64, buf);
        key_encode(KEY_TAG, key, buf);
        val_encode(VALUE_TAG, value, buf);
    }
}

pub(crate) fn encoded_len<'a, K: 'a, V: 'a>(
    key_encoded_len: impl Fn(u32, &K) -> usize,
    val_encoded_len: impl Fn(u32, &V) -> usize,
    tag: u32,
    entries: impl Iterator<Item = (&'a K, &'a V)>,
) -> usize {
    entries
        .map(|(key, value)| {
            let len = key_encoded_len(KEY_TAG, key) + val_encoded_len(VALUE_TAG, value);
            key_len(tag) + length_delimited::encoded_len(len)
        })
        .sum()
}

/// Reads one entry message. A key or value missing from the entry takes the key type's
/// default or `default_value`; fields other than key and value are skipped.
pub(crate) fn merge_entry<K: Default, V, B: Buf>(
    key_merge: impl Fn(WireType, &mut K, &mut B, DecodeContext) -> Result<(), DecodeError>,
    val_merge: impl Fn(WireType, &mut V, &mut B, DecodeContext) -> Result<(), DecodeError>,
    default_value: V,
    buf: &mut B,
    ctx: DecodeContext,
) -> Result<(K, V), DecodeError> {
    let ctx = ctx.enter_recursion()?;
    let end = decode_end(buf)?;
    let mut key = K::default();
    let mut value = default_value;
    read_until(buf, end, |buf| {
        let (tag, wire_type) = decode_key(buf)?;
        match tag {
            KEY_TAG => key_merge(wire_type, &mut key, buf, ctx.clone()),
            VALUE_TAG => val_merge(wire_type, &mut value, buf, ctx.clone()),
            _ => skip_field(wire_type, tag, buf, ctx.clone()),
        }
    })?;
    Ok((key, value))
}
