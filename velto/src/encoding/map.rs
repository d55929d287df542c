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

/// Makes room in an empty `values` for the entries of map field `tag` that the rest of the
/// message holds, read from `buf`'s current chunk, where the entry whose key was just read
/// starts: one table of the right size in place of a table that grows and rehashes as entries
/// arrive. Only the message's own bytes are read, once per map field and message, so the count
/// costs one pass over the message at most; inside a group, whose end is not known, nothing is
/// reserved. The room never takes more than `ROOM_PER_BYTE` times the bytes of the entries
/// counted, so that input of many empty or repeated entries cannot make it allocate far beyond
/// its own size.
pub(crate) fn reserve_run<M: Insert>(tag: u32, values: &mut M, buf: &impl Buf, ctx: DecodeContext) {
    let Some(left) = ctx.left_in_message(buf.remaining()) else {
        return;
    };
    values.reserve_when_empty(|| {
        let chunk = buf.chunk();
        let (entries, bytes) = entries_ahead(tag, &chunk[..chunk.len().min(left)]);
        let entry_size = core::mem::size_of::<(M::Key, M::Value)>().max(1);
        entries.min(bytes.saturating_mul(ROOM_PER_BYTE) / entry_size)
    });
}

/// The most bytes of table that [`reserve_run`] sets aside per byte of the entries it counted.
const ROOM_PER_BYTE: usize = 8;

/// The number of whole entries of map field `tag` in `fields`, which begins with the first
/// entry's length and goes on with whole fields, and the bytes that the entries take. Other
/// fields are stepped over; counting stops at a group, at a malformed field and at a field that
/// runs past the end of `fields`.
fn entries_ahead(tag: u32, fields: &[u8]) -> (usize, usize) {
    let entry_key = u64::from(tag) << 3 | WireType::LengthDelimited as u64;
    let (mut entries, mut bytes) = (0, 0);
    let mut rest = fields;
    let mut key = entry_key;
    while let Some(len) = field_len(key, rest) {
        if key == entry_key {
            entries += 1;
            bytes += len;
        }
        rest = &rest[len..];
        let Ok(next) = decode_varint(&mut rest) else {
            break;
        };
        key = next;
    }
    (entries, bytes)
}

/// The number of bytes that the value of a field with key `key` takes at the start of `bytes`;
/// `None` for a group, a malformed value or one that does not lie whole in `bytes`.
fn field_len(key: u64, bytes: &[u8]) -> Option<usize> {
    let len = match key & 7 {
        0 => {
            let mut rest = bytes;
            decode_varint(&mut rest).ok()?;
            bytes.len() - rest.len()
        }
        1 => 8,
        2 => {
            let mut rest = bytes;
            let payload = usize::try_from(decode_varint(&mut rest).ok()?).ok()?;
            (bytes.len() - rest.len()).checked_add(payload)?
        }
        5 => 4,
        _ => return None,
    };
    (len <= bytes.len()).then_some(len)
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

    /// A length-delimited value of `len` bytes, after its length.
    fn payload(len: u8) -> Vec<u8> {
        let mut bytes = alloc::vec![len];
        bytes.resize(1 + usize::from(len), 0);
        bytes
    }

    #[test]
    fn entries_are_counted_over_other_fields_up_to_a_group_or_a_broken_field() {
        let key = [0x1a]; // field 3, length-delimited: an entry
        let (four, six) = (payload(4), payload(6));
        let other_message = [&[0x22u8][..], &four].concat(); // field 4, length-delimited
        let other_varint = [0x28, 0x96, 0x01]; // field 5, varint 150
        let other_fixed = [0x31, 0, 0, 0, 0, 0, 0, 0, 0]; // field 6, eight bytes
        let joined = |parts: &[&[u8]]| parts.concat();
        let cases: [(&str, Vec<u8>, (usize, usize)); 7] = [
            ("one entry", joined(&[&four]), (1, 5)),
            (
                "three entries",
                joined(&[&four, &key, &six, &key, &four]),
                (3, 17),
            ),
            (
                "between other fields",
                joined(&[
                    &four,
                    &other_message,
                    &other_varint,
                    &key,
                    &six,
                    &other_fixed,
                ]),
                (2, 12),
            ),
            (
                "then a group",
                joined(&[&four, &[0x2b], &key, &four]),
                (1, 5),
            ),
            ("then the key alone", joined(&[&four, &key]), (1, 5)),
            (
                "then a truncated entry",
                joined(&[&four, &key, &six[..4]]),
                (1, 5),
            ),
            ("a malformed length", alloc::vec![0xff; 12], (0, 0)),
        ];
        for (what, bytes, expected) in cases {
            assert_eq!(entries_ahead(3, &bytes), expected, "{what}");
        }
    }

    #[cfg(feature = "std")]
    #[test]
    fn the_count_stays_inside_the_message_and_the_room_inside_its_bytes() {
        let mut bytes = Vec::new();
        for _ in 0..10_000 {
            bytes.extend_from_slice(&[0x00, 0x1a]);
        }
        let room_of = |map: &HashMap<u64, [u64; 16]>| {
            map.capacity() * core::mem::size_of::<(u64, [u64; 16])>()
        };
        let mut map = HashMap::new();
        reserve_run(
            3,
            &mut map,
            &&bytes[..],
            DecodeContext::default().in_message_ending_at(0),
        );
        assert!(map.capacity() > 0);
        assert!(
            room_of(&map) <= 2 * ROOM_PER_BYTE * bytes.len(),
            "{} bytes",
            room_of(&map)
        );

        // The message ends after its first four entries: what follows is the enclosing one's.
        let mut map: HashMap<u64, u64> = HashMap::new();
        let end = bytes.len() - 8;
        reserve_run(
            3,
            &mut map,
            &&bytes[..],
            DecodeContext::default().in_message_ending_at(end),
        );
        assert!((1..8).contains(&map.capacity()), "{}", map.capacity());

        let mut map: HashMap<u64, u64> = HashMap::new();
        reserve_run(
            3,
            &mut map,
            &&bytes[..],
            DecodeContext::default().in_group(),
        );
        assert_eq!(map.capacity(), 0, "nothing is reserved inside a group");

        let mut full: HashMap<u64, u64> = HashMap::new();
        full.insert(1, 1);
        let capacity = full.capacity();
        reserve_run(
            3,
            &mut full,
            &&bytes[..],
            DecodeContext::default().in_message_ending_at(0),
        );
        assert_eq!(
            full.capacity(),
            capacity,
            "a map with entries is left as it is"
        );
    }
}
