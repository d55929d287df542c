//! The codec of map fields held in a `BTreeMap`.
//!
//! The key's and the value's codec functions are passed in as function values, for example
//! `btree_map::encode(string::encode, string::encoded_len, int32::encode,
//! int32::encoded_len, 1, &map, buf)`.

use ::bytes::{Buf, BufMut};
use alloc::collections::BTreeMap;

use super::map;
use super::wire_type::WireType;
use super::DecodeContext;
use crate::DecodeError;

/// Writes every entry of `values` as an occurrence of map field `tag`.
pub fn encode<K, V, B: BufMut>(
    key_encode: impl Fn(u32, &K, &mut B),
    key_encoded_len: impl Fn(u32, &K) -> usize,
    val_encode: impl Fn(u32, &V, &mut B),
    val_encoded_len: impl Fn(u32, &V) -> usize,
    tag: u32,
    values: &BTreeMap<K, V>,
    buf: &mut B,
) {
    map::encode(
        key_encode,
        key_encoded_len,
        val_encode,
        val_encoded_len,
        tag,
        values.iter(),
        buf,
    );
}

/// Reads one entry and inserts it, replacing an entry with the same key. A missing key or
/// value takes its type's default.
pub fn merge<K: Default + Ord, V: Default, B: Buf>(
    key_merge: impl Fn(WireType, &mut K, &mut B, DecodeContext) -> Result<(), DecodeError>,
    val_merge: impl Fn(WireType, &mut V, &mut B, DecodeContext) -> Result<(), DecodeError>,
    values: &mut BTreeMap<K, V>,
    buf: &mut B,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    merge_with_default(key_merge, val_merge, V::default(), values, buf, ctx)
}

/// The number of bytes that [`encode`] writes.
pub fn encoded_len<K, V>(
    key_encoded_len: impl Fn(u32, &K) -> usize,
    val_encoded_len: impl Fn(u32, &V) -> usize,
    tag: u32,
    values: &BTreeMap<K, V>,
) -> usize {
    map::encoded_len(key_encoded_len, val_encoded_len, tag, values.iter())
}

/// [`encode`] for a map whose value type has a default of its own (an enumeration's first
/// variant). Every entry is written with its value, so `_default` changes nothing here; it is
/// accepted for symmetry with [`merge_with_default`].
#[allow(clippy::too_many_arguments)]
pub fn encode_with_default<K, V, B: BufMut>(
    key_encode: impl Fn(u32, &K, &mut B),
    key_encoded_len: impl Fn(u32, &K) -> usize,
    val_encode: impl Fn(u32, &V, &mut B),
    val_encoded_len: impl Fn(u32, &V) -> usize,
    _default: &V,
    tag: u32,
    values: &BTreeMap<K, V>,
    buf: &mut B,
) {
    encode(
        key_encode,
        key_encoded_len,
        val_encode,
        val_encoded_len,
        tag,
        values,
        buf,
    );
}

/// [`merge`] for a map whose value type has a default of its own: an entry without a value
/// takes `default`.
pub fn merge_with_default<K: Default + Ord, V, B: Buf>(
    key_merge: impl Fn(WireType, &mut K, &mut B, DecodeContext) -> Result<(), DecodeError>,
    val_merge: impl Fn(WireType, &mut V, &mut B, DecodeContext) -> Result<(), DecodeError>,
    default: V,
    values: &mut BTreeMap<K, V>,
    buf: &mut B,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    let (key, value) = map::merge_entry(key_merge, val_merge, default, buf, ctx)?;
    values.insert(key, value);
    Ok(())
}

/// The number of bytes that [`encode_with_default`] writes.
pub fn encoded_len_with_default<K, V>(
    key_encoded_len: impl Fn(u32, &K) -> usize,
    val_encoded_len: impl Fn(u32, &V) -> usize,
    _default: &V,
    tag: u32,
    values: &BTreeMap<K, V>,
) -> usize {
    encoded_len(key_encoded_len, val_encoded_len, tag, values)
}
