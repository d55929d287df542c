//! The codec of map fields, one for both containers (`BTreeMap`, and `HashMap` with `std`),
//! and [`map_functions`], which writes a container's public functions over it. A map is a repeated field of entry
//! messages, each holding the key as field 1 and the value as field 2.
//!
//! Every entry is written with both its key and its value, even where they equal their
//! defaults, so that any decoder reads back the same pair whatever default it assumes.

use ::bytes::{Buf, BufMut, Bytes};
use alloc::collections::BTreeMap;
#[cfg(feature = "std")]
use core::hash::{BuildHasher, Hash};
#[cfg(feature = "std")]
use std::collections::HashMap;

use super::key::{decode_key, encode_key, key_len};
use super::length_delimited::{self, decode_end, read_until};
use super::occurrences::occurrences_ahead;
use super::skip::skip_field;
use super::varint::encode_varint;
use super::wire_type::WireType;
use super::DecodeContext;
use crate::{DecodeError, UnknownFields};

const KEY_TAG: u32 = 1;
const VALUE_TAG: u32 = 2;

/// A container that a map field is held in, walked entry by entry.
pub(crate) trait Entries {
    /// The type of the keys.
    type Key;
    /// The type of the values.
    type Value;

    /// The entries in the container's own order.
    fn entries(&self) -> impl Iterator<Item = (&Self::Key, &Self::Value)>;
}

/// A container that a decoded entry can be inserted into.
pub(crate) trait Insert: Entries {
    /// Inserts the entry, replacing an entry with the same key.
    fn insert_entry(&mut self, key: Self::Key, value: Self::Value);

    /// Makes room for the number of entries that `count` answers, where the container has a
    /// capacity and holds no entry yet; else does nothing and does not call `count`.
    fn reserve_when_empty(&mut self, count: impl FnOnce() -> usize);
}

impl<K, V> Entries for BTreeMap<K, V> {
    type Key = K;
    type Value = V;

    #[inline]
    fn entries(&self) -> impl Iterator<Item = (&K, &V)> {
        self.iter()
    }
}

impl<K: Ord, V> Insert for BTreeMap<K, V> {
    #[inline]
    fn insert_entry(&mut self, key: K, value: V) {
        self.insert(key, value);
    }

    /// A tree has no capacity to set.
    #[inline]
    fn reserve_when_empty(&mut self, _count: impl FnOnce() -> usize) {}
}

#[cfg(feature = "std")]
impl<K, V, S> Entries for HashMap<K, V, S> {
    type Key = K;
    type Value = V;

    #[inline]
    fn entries(&self) -> impl Iterator<Item = (&K, &V)> {
        self.iter()
    }
}

#[cfg(feature = "std")]
impl<K: Eq + Hash, V, S: BuildHasher> Insert for HashMap<K, V, S> {
    #[inline]
    fn insert_entry(&mut self, key: K, value: V) {
        self.insert(key, value);
    }

    #[inline]
    fn reserve_when_empty(&mut self, count: impl FnOnce() -> usize) {
        if self.is_empty() {
            self.reserve(count());
        }
    }
}

/// Makes room in an empty `values` for the entries of map field `tag` that the rest of the
/// message in `buf` holds (see [`occurrences_ahead`]), read just after the first entry's key:
/// one table of the right size in place of a table that grows and rehashes as entries arrive.
pub(crate) fn reserve_run<M: Insert>(tag: u32, values: &mut M, buf: &impl Buf, ctx: DecodeContext) {
    values
        .reserve_when_empty(|| occurrences_ahead::<(M::Key, M::Value)>(tag, buf, ctx).unwrap_or(0));
}

pub(crate) fn encode<M: Entries, B: BufMut>(
    key_encode: impl Fn(u32, &M::Key, &mut B),
    key_encoded_len: impl Fn(u32, &M::Key) -> usize,
    val_encode: impl Fn(u32, &M::Value, &mut B),
    val_encoded_len: impl Fn(u32, &M::Value) -> usize,
    tag: u32,
    values: &M,
    buf: &mut B,
) {
    for (key, value) in values.entries() {
        let len = key_encoded_len(KEY_TAG, key) + val_encoded_len(VALUE_TAG, value);
        encode_key(tag, WireType::LengthDelimited, buf);
        encode_varint(len as u64, buf);
        key_encode(KEY_TAG, key, buf);
        val_encode(VALUE_TAG, value, buf);
    }
}

pub(crate) fn encoded_len<M: Entries>(
    key_encoded_len: impl Fn(u32, &M::Key) -> usize,
    val_encoded_len: impl Fn(u32, &M::Value) -> usize,
    tag: u32,
    values: &M,
) -> usize {
    let mut total = 0;
    for (key, value) in values.entries() {
        let len = key_encoded_len(KEY_TAG, key) + val_encoded_len(VALUE_TAG, value);
        total += key_len(tag) + length_delimited::encoded_len(len);
    }
    total
}

/// Reads one entry and inserts it, replacing an entry with the same key; a missing key takes
/// its type's default, a missing value `default_value`.
pub(crate) fn merge<M: Insert, B: Buf>(
    key_merge: impl Fn(WireType, &mut M::Key, &mut B, DecodeContext) -> Result<(), DecodeError>,
    val_merge: impl Fn(WireType, &mut M::Value, &mut B, DecodeContext) -> Result<(), DecodeError>,
    default_value: M::Value,
    values: &mut M,
    buf: &mut B,
    ctx: DecodeContext,
) -> Result<(), DecodeError>
where
    M::Key: Default,
{
    let (key, value) = merge_entry(key_merge, val_merge, default_value, buf, ctx)?;
    values.insert_entry(key, value);
    Ok(())
}

/// Reads one entry of the map field `tag` of closed enumeration values, in a message that
/// keeps its unknown fields in `unknown`: an entry whose value `is_valid` refuses is not
/// inserted but kept whole there, as libprotobuf keeps it. The entry is kept first and read
/// from a copy of it (a buffer of its own, which the codec functions can be named for); it is
/// dropped again when the entry is inserted or malformed.
#[allow(clippy::too_many_arguments)]
pub(crate) fn merge_closed<M: Insert, B: Buf>(
    key_merge: impl Fn(WireType, &mut M::Key, &mut Bytes, DecodeContext) -> Result<(), DecodeError>,
    val_merge: impl Fn(WireType, &mut M::Value, &mut Bytes, DecodeContext) -> Result<(), DecodeError>,
    default_value: M::Value,
    is_valid: impl Fn(&M::Value) -> bool,
    tag: u32,
    values: &mut M,
    unknown: &mut UnknownFields,
    buf: &mut B,
    ctx: DecodeContext,
) -> Result<(), DecodeError>
where
    M::Key: Default,
{
    unknown.merge_field(tag, WireType::LengthDelimited, buf, ctx)?;
    let mut entry = Bytes::copy_from_slice(unknown.last_value());
    match merge_entry(key_merge, val_merge, default_value, &mut entry, ctx) {
        Ok((_, value)) if !is_valid(&value) => Ok(()),
        Ok((key, value)) => {
            unknown.pop();
            values.insert_entry(key, value);
            Ok(())
        }
        Err(error) => {
            unknown.pop();
            Err(error)
        }
    }
}

/// Reads one entry message. A key or value missing from the entry takes the key type's
/// default or `default_value`; fields other than key and value are skipped.
fn merge_entry<K: Default, V, B: Buf>(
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
            KEY_TAG => key_merge(wire_type, &mut key, buf, ctx),
            VALUE_TAG => val_merge(wire_type, &mut value, buf, ctx),
            _ => skip_field(wire_type, tag, buf, ctx),
        }
    })?;
    Ok((key, value))
}

/// The public functions of the map codec for one container type, `$map` over the generics
/// `K`, `V` and `$extra`, whose insertion needs `$insert`. Each only fixes the container type,
/// so that a caller's `&mut &mut map` still coerces to it, and hands over to this module.
macro_rules! map_functions {
    ($map:ty, [$($extra:ident),*], [$($insert:tt)*]) => {
        use ::bytes::{Buf, BufMut};

        use super::map;
        use super::wire_type::WireType;
        use super::DecodeContext;
        use crate::{DecodeError, UnknownFields};

        /// Writes every entry of `values` as an occurrence of map field `tag`.
        pub fn encode<K, V, $($extra,)* B: BufMut>(
            key_encode: impl Fn(u32, &K, &mut B),
            key_encoded_len: impl Fn(u32, &K) -> usize,
            val_encode: impl Fn(u32, &V, &mut B),
            val_encoded_len: impl Fn(u32, &V) -> usize,
            tag: u32,
            values: &$map,
            buf: &mut B,
        ) {
            map::encode(key_encode, key_encoded_len, val_encode, val_encoded_len, tag, values, buf);
        }

        /// Reads one entry and inserts it, replacing an entry with the same key. A missing key
        /// or value takes its type's default.
        pub fn merge<K, V: Default, $($extra,)* B: Buf>(
            key_merge: impl Fn(WireType, &mut K, &mut B, DecodeContext) -> Result<(), DecodeError>,
            val_merge: impl Fn(WireType, &mut V, &mut B, DecodeContext) -> Result<(), DecodeError>,
            values: &mut $map,
            buf: &mut B,
            ctx: DecodeContext,
        ) -> Result<(), DecodeError>
        where
            K: Default,
            $($insert)*
        {
            map::merge(key_merge, val_merge, V::default(), values, buf, ctx)
        }

        /// Makes room in an empty `values` for the entries of map field `tag` that the rest of
        /// the message in `buf` holds, read just after the first one's key, so that the
        /// container is sized once.
        #[doc(hidden)]
        #[inline]
        pub fn reserve_run<K, V, $($extra,)* B: Buf>(
            tag: u32,
            values: &mut $map,
            buf: &B,
            ctx: DecodeContext,
        ) where
            $($insert)*
        {
            map::reserve_run(tag, values, buf, ctx);
        }

        /// The number of bytes that [`encode`] writes.
        pub fn encoded_len<K, V, $($extra),*>(
            key_encoded_len: impl Fn(u32, &K) -> usize,
            val_encoded_len: impl Fn(u32, &V) -> usize,
            tag: u32,
            values: &$map,
        ) -> usize {
            map::encoded_len(key_encoded_len, val_encoded_len, tag, values)
        }

        /// [`encode`] for a map whose value type has a default of its own (an enumeration's
        /// first variant), as the derive calls it. Every entry is written with its value, so
        /// the default changes nothing here; the derive passes it to every `_with_default`
        /// form alike.
        #[doc(hidden)]
        #[allow(clippy::too_many_arguments)]
        pub fn encode_with_default<K, V, $($extra,)* B: BufMut>(
            key_encode: impl Fn(u32, &K, &mut B),
            key_encoded_len: impl Fn(u32, &K) -> usize,
            val_encode: impl Fn(u32, &V, &mut B),
            val_encoded_len: impl Fn(u32, &V) -> usize,
            _: &V,
            tag: u32,
            values: &$map,
            buf: &mut B,
        ) {
            map::encode(key_encode, key_encoded_len, val_encode, val_encoded_len, tag, values, buf);
        }

        /// [`merge`] for a map whose value type has a default of its own: an entry without a
        /// value takes `default`.
        pub fn merge_with_default<K, V, $($extra,)* B: Buf>(
            key_merge: impl Fn(WireType, &mut K, &mut B, DecodeContext) -> Result<(), DecodeError>,
            val_merge: impl Fn(WireType, &mut V, &mut B, DecodeContext) -> Result<(), DecodeError>,
            default: V,
            values: &mut $map,
            buf: &mut B,
            ctx: DecodeContext,
        ) -> Result<(), DecodeError>
        where
            K: Default,
            $($insert)*
        {
            map::merge(key_merge, val_merge, default, values, buf, ctx)
        }

        /// [`merge_with_default`] for a map of closed enumeration values (`V` is `i32`) in a
        /// message that keeps its unknown fields, as the derive calls it for a map field marked
        /// `closed`: an entry whose value `is_valid` refuses is not inserted but kept whole in
        /// `unknown`, as an occurrence of field `tag`.
        #[allow(clippy::too_many_arguments)]
        pub fn merge_closed<K, V: Copy, $($extra,)* B: Buf>(
            key_merge: impl Fn(WireType, &mut K, &mut ::bytes::Bytes, DecodeContext) -> Result<(), DecodeError>,
            val_merge: impl Fn(WireType, &mut V, &mut ::bytes::Bytes, DecodeContext) -> Result<(), DecodeError>,
            default: V,
            is_valid: fn(V) -> bool,
            tag: u32,
            values: &mut $map,
            unknown: &mut UnknownFields,
            buf: &mut B,
            ctx: DecodeContext,
        ) -> Result<(), DecodeError>
        where
            K: Default,
            $($insert)*
        {
            let accepts = |value: &V| is_valid(*value);
            map::merge_closed(key_merge, val_merge, default, accepts, tag, values, unknown, buf, ctx)
        }

        /// The number of bytes that [`encode_with_default`] writes, as the derive calls it; the
        /// default changes nothing here either.
        #[doc(hidden)]
        pub fn encoded_len_with_default<K, V, $($extra),*>(
            key_encoded_len: impl Fn(u32, &K) -> usize,
            val_encoded_len: impl Fn(u32, &V) -> usize,
            _: &V,
            tag: u32,
            values: &$map,
        ) -> usize {
            map::encoded_len(key_encoded_len, val_encoded_len, tag, values)
        }
    };
}

pub(crate) use map_functions;

#[cfg(all(test, feature = "std"))]
mod tests {
    use super::*;

    #[test]
    fn only_an_empty_map_is_sized() {
        let bytes = [0x00, 0x1a, 0x00, 0x1a, 0x00];
        let ctx = DecodeContext::default().in_message_ending_at(0);
        let mut empty: HashMap<u64, u64> = HashMap::new();
        reserve_run(3, &mut empty, &&bytes[..], ctx);
        assert!(empty.capacity() >= 3);

        let mut full: HashMap<u64, u64> = HashMap::new();
        full.insert(1, 1);
        let capacity = full.capacity();
        reserve_run(3, &mut full, &&bytes[..], ctx);
        assert_eq!(
            full.capacity(),
            capacity,
            "a map with entries is left as it is"
        );
    }
}
