//! The codec of map fields, one for both containers (`BTreeMap`, and `HashMap` with `std`),
//! and [`map_functions`], which writes a container's public functions over it. A map is a repeated field of entry
//! messages, each holding the key as field 1 and the value as field 2.
//!
//! Every entry is written with both its key and its value, even where they equal their
//! defaults, so that any decoder reads back the same pair whatever default it assumes.

use ::bytes::{Buf, BufMut};
use alloc::collections::BTreeMap;
#[cfg(feature = "std")]
use core::hash::{BuildHasher, Hash};
#[cfg(feature = "std")]
use std::collections::HashMap;

use super::key::{decode_key, encode_key, key_len};
use super::length_delimited::{self, decode_end, read_until};
use super::skip::skip_field;
use super::varint::{decode_varint, encode_varint};
use super::wire_type::WireType;
use super::DecodeContext;
use crate::DecodeError;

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

/// Makes room in an empty `values` for the entries of map field `tag` that follow one another
/// in `buf`'s current chunk from here, where the entry whose key was just read starts: one
/// table of the right size in place of a table that grows and rehashes as entries arrive. The
/// room never takes more than `ROOM_PER_BYTE` times the bytes of the entries counted, so that
/// input of many empty or repeated entries cannot make it allocate far beyond its own size.
pub(crate) fn reserve_run<M: Insert>(tag: u32, values: &mut M, buf: &impl Buf) {
    values.reserve_when_empty(|| {
        let (entries, bytes) = entries_in_run(tag, buf.chunk());
        let entry_size = core::mem::size_of::<(M::Key, M::Value)>().max(1);
        entries.min(bytes.saturating_mul(ROOM_PER_BYTE) / entry_size)
    });
}

/// The most bytes of table that [`reserve_run`] sets aside per byte of the entries it counted.
const ROOM_PER_BYTE: usize = 8;

/// The number of whole entries of map field `tag` at the start of `bytes`, which begins with
/// the first entry's length, and the bytes that they take. Counting stops at the first other
/// field, at a malformed length and at an entry that runs past the end of `bytes`.
fn entries_in_run(tag: u32, bytes: &[u8]) -> (usize, usize) {
    let mut key = [0u8; 5];
    let key_len = {
        let mut out = &mut key[..];
        encode_key(tag, WireType::LengthDelimited, &mut out);
        5 - out.len()
    };
    let key = &key[..key_len];
    let (mut entries, mut at) = (0, 0);
    loop {
        let Some(after) = bytes.get(at..).and_then(entry_end) else {
            break;
        };
        entries += 1;
        at += after;
        match bytes.get(at..) {
            Some(rest) if rest.starts_with(key) => at += key_len,
            _ => break,
        }
    }
    (entries, at)
}

/// Where the entry at the start of `bytes`, a length and the bytes that it counts, ends; `None`
/// if it does not lie whole in `bytes`.
fn entry_end(mut bytes: &[u8]) -> Option<usize> {
    let total = bytes.len();
    let len = usize::try_from(decode_varint(&mut bytes).ok()?).ok()?;
    let prefix = total - bytes.len();
    (len <= bytes.len()).then(|| prefix + len)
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
    values
        .entries()
        .map(|(key, value)| {
            let len = key_encoded_len(KEY_TAG, key) + val_encoded_len(VALUE_TAG, value);
            key_len(tag) + length_delimited::encoded_len(len)
        })
        .sum()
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
        use crate::DecodeError;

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

        /// Makes room in an empty `values` for the entries of map field `tag` that follow in
        /// `buf`, read just after the first one's key, so that the container is sized once.
        #[doc(hidden)]
        #[inline]
        pub fn reserve_run<K, V, $($extra,)* B: Buf>(tag: u32, values: &mut $map, buf: &B)
        where
            $($insert)*
        {
            map::reserve_run(tag, values, buf);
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

#[cfg(test)]
mod tests {
    use alloc::vec::Vec;

    use super::*;

    /// An entry of map field 3 whose length is `len`, with `len` bytes after it.
    fn entry(len: u8) -> Vec<u8> {
        let mut bytes = alloc::vec![len];
        bytes.resize(1 + usize::from(len), 0);
        bytes
    }

    #[test]
    fn a_run_of_entries_is_counted_up_to_the_first_other_field_or_the_first_broken_entry() {
        let key = [0x1a]; // field 3, length-delimited
        let joined = |parts: &[&[u8]]| parts.concat();
        let (four, six) = (entry(4), entry(6));
        let cases: [(&str, Vec<u8>, (usize, usize)); 6] = [
            ("one entry", joined(&[&four]), (1, 5)),
            (
                "three entries",
                joined(&[&four, &key, &six, &key, &four]),
                (3, 19),
            ),
            (
                "then another field",
                joined(&[&four, &[0x22], &four]),
                (1, 5),
            ),
            ("then the key alone", joined(&[&four, &key]), (1, 6)),
            (
                "then a truncated entry",
                joined(&[&four, &key, &six[..4]]),
                (1, 6),
            ),
            ("a malformed length", alloc::vec![0xff; 12], (0, 0)),
        ];
        for (what, bytes, expected) in cases {
            assert_eq!(entries_in_run(3, &bytes), expected, "{what}");
        }
    }

    #[cfg(feature = "std")]
    #[test]
    fn many_empty_entries_reserve_no_more_than_their_bytes_allow() {
        let mut bytes = Vec::new();
        for _ in 0..10_000 {
            bytes.extend_from_slice(&[0x00, 0x1a]);
        }
        let mut map: HashMap<u64, [u64; 16]> = HashMap::new();
        reserve_run(3, &mut map, &&bytes[..]);
        let room = map.capacity() * core::mem::size_of::<(u64, [u64; 16])>();
        assert!(
            room <= 2 * ROOM_PER_BYTE * bytes.len(),
            "{room} bytes of room"
        );
        assert!(map.capacity() > 0);

        let mut full: HashMap<u64, u64> = HashMap::new();
        full.insert(1, 1);
        let capacity = full.capacity();
        reserve_run(3, &mut full, &&bytes[..]);
        assert_eq!(
            full.capacity(),
            capacity,
            "a map with entries is left as it is"
        );
    }
}
