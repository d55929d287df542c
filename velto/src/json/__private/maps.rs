use alloc::borrow::Cow;
use alloc::collections::BTreeMap;
use alloc::vec::Vec;
use core::fmt;

use serde::de::{DeserializeSeed, Deserializer, MapAccess, Visitor};
use serde::ser::{SerializeMap, Serializer};

use super::fields::FieldCodec;
use super::labels::is_named;
use super::object::{FieldReader, ObjectWriter};
use super::value::{Read, ValueCodec, ValueSeed, Written};
use crate::json::{JsonPath, ReadContext, WriteContext};

/// A map field: an object whose member names are the keys, written in key order whatever the
/// container, left out when empty.
#[derive(Clone, Copy)]
pub struct MapOf<K, V>(pub K, pub V);

/// The form of a map key as a JSON member name.
pub trait KeyCodec<K>: Copy {
    /// Writes `key` as text to `serializer`, which takes a map's member name.
    fn write_key<S: Serializer>(self, key: &K, serializer: S) -> Result<S::Ok, S::Error>;
    /// The key that `name` spells, or nothing.
    fn read_key(self, name: &str) -> Option<K>;
}

/// A map container that a map field may have.
pub trait MapStore: Default {
    /// The key type.
    type K;
    /// The value type.
    type V;
    /// Whether the map has no entry.
    fn is_empty(&self) -> bool;
    /// The entries, in key order.
    fn sorted_entries(&self) -> Vec<(&Self::K, &Self::V)>;
    /// Adds an entry, replacing the one of the same key.
    fn put(&mut self, key: Self::K, value: Self::V);
}

impl<K: Ord, V> MapStore for BTreeMap<K, V> {
    type K = K;
    type V = V;
    fn is_empty(&self) -> bool {
        BTreeMap::is_empty(self)
    }
    fn sorted_entries(&self) -> Vec<(&K, &V)> {
        self.iter().collect()
    }
    fn put(&mut self, key: K, value: V) {
        self.insert(key, value);
    }
}

#[cfg(feature = "std")]
impl<K: Ord + core::hash::Hash, V, H: core::hash::BuildHasher + Default> MapStore
    for std::collections::HashMap<K, V, H>
{
    type K = K;
    type V = V;
    fn is_empty(&self) -> bool {
        std::collections::HashMap::is_empty(self)
    }
    fn sorted_entries(&self) -> Vec<(&K, &V)> {
        let mut entries: Vec<(&K, &V)> = self.iter().collect();
        entries.sort_unstable_by(|a, b| a.0.cmp(b.0));
        entries
    }
    fn put(&mut self, key: K, value: V) {
        self.insert(key, value);
    }
}

impl<KC, VC, Store> FieldCodec<Store> for MapOf<KC, VC>
where
    KC: KeyCodec<Store::K>,
    VC: ValueCodec<Store::V>,
    Store: MapStore,
{
    #[inline]
    fn write<M: SerializeMap>(
        self,
        value: &Store,
        name: &'static str,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error> {
        if value.is_empty() && !object.ctx.emits_defaults() {
            return Ok(());
        }
        let ctx = object.ctx;
        let entries = value.sorted_entries();
        object.entry(
            name,
            &Entries {
                codecs: self,
                entries,
                ctx,
            },
        )
    }

    #[inline]
    fn read<'de, A: MapAccess<'de>>(
        self,
        key: &str,
        place: &mut Store,
        names: (&'static str, &'static str),
        tag: u32,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error> {
        if !is_named(key, names) {
            return Ok(None);
        }
        let path = JsonPath::Field(reader.ctx.path(), names.0);
        let ctx = reader.ctx.at(&path);
        reader.map.next_value_seed(EntriesSeed {
            codecs: self,
            ctx,
            place,
            types: core::marker::PhantomData,
        })?;
        Ok(Some(tag))
    }
}

/// A map's entries as an object.
struct Entries<'a, KC, VC, K, V> {
    codecs: MapOf<KC, VC>,
    entries: Vec<(&'a K, &'a V)>,
    ctx: WriteContext<'a>,
}

impl<KC: KeyCodec<K>, VC: ValueCodec<V>, K, V> serde::Serialize for Entries<'_, KC, VC, K, V> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut map = serializer.serialize_map(Some(self.entries.len()))?;
        for (key, value) in &self.entries {
            map.serialize_key(&Key {
                codec: self.codecs.0,
                key: *key,
            })?;
            map.serialize_value(&Written {
                codec: self.codecs.1,
                value: *value,
                ctx: self.ctx,
            })?;
        }
        map.end()
    }
}

struct Key<'a, KC, K> {
    codec: KC,
    key: &'a K,
}

impl<KC: KeyCodec<K>, K> serde::Serialize for Key<'_, KC, K> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        self.codec.write_key(self.key, serializer)
    }
}

/// The reading of a map field's object into the field: `null` leaves it empty, a `null` value
/// is an error, a skipped value drops its entry.
struct EntriesSeed<'a, 'p, KC, VC, Store, K, V> {
    codecs: MapOf<KC, VC>,
    ctx: ReadContext<'a>,
    place: &'p mut Store,
    types: core::marker::PhantomData<fn() -> (K, V)>,
}

impl<'de, KC, VC, Store, K, V> DeserializeSeed<'de> for EntriesSeed<'_, '_, KC, VC, Store, K, V>
where
    KC: KeyCodec<K>,
    VC: ValueCodec<V>,
    Store: MapStore<K = K, V = V>,
{
    type Value = ();

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<(), D::Error> {
        deserializer.deserialize_any(self)
    }
}

impl<'de, KC, VC, Store, K, V> Visitor<'de> for EntriesSeed<'_, '_, KC, VC, Store, K, V>
where
    KC: KeyCodec<K>,
    VC: ValueCodec<V>,
    Store: MapStore<K = K, V = V>,
{
    type Value = ();

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        write!(f, "an object for the map field {}", self.ctx.path())
    }

    fn visit_unit<E: serde::de::Error>(self) -> Result<(), E> {
        Ok(())
    }

    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<(), A::Error> {
        let ctx = self.ctx.nested()?;
        while let Some(name) = map.next_key_seed(MemberName)? {
            let path = JsonPath::Key(ctx.path(), &name);
            let entry_ctx = ctx.at(&path);
            let key = self
                .codecs
                .0
                .read_key(&name)
                .ok_or_else(|| entry_ctx.error("not a key of this map"))?;
            let value = ValueSeed {
                codec: self.codecs.1,
                ctx: entry_ctx,
            };
            match map.next_value_seed(value.of::<V>())? {
                Read::Value(value) => self.place.put(key, value),
                Read::Null => return Err(entry_ctx.error("null is not a value of a map field")),
                Read::Skip => {}
            }
        }
        Ok(())
    }
}

/// The name of an object member, borrowed from the input where it can be.
pub(super) struct MemberName;

impl<'de> DeserializeSeed<'de> for MemberName {
    type Value = Cow<'de, str>;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Self::Value, D::Error> {
        deserializer.deserialize_str(self)
    }
}

impl<'de> Visitor<'de> for MemberName {
    type Value = Cow<'de, str>;

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        f.write_str("a member name")
    }

    fn visit_borrowed_str<E>(self, name: &'de str) -> Result<Self::Value, E> {
        Ok(Cow::Borrowed(name))
    }

    fn visit_str<E>(self, name: &str) -> Result<Self::Value, E> {
        Ok(Cow::Owned(name.into()))
    }

    fn visit_string<E>(self, name: alloc::string::String) -> Result<Self::Value, E> {
        Ok(Cow::Owned(name))
    }
}
