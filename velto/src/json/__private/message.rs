use alloc::vec::Vec;
use core::fmt;
use core::marker::PhantomData;

use serde::de::{Deserializer, MapAccess, Visitor};
use serde::ser::{SerializeMap, Serializer};

use super::fields::JsonFields;
use super::maps::MemberName;
use super::object::{FieldReader, ObjectWriter};
use super::value::{Read, ValueCodec};
use crate::json::{JsonMessage, ReadContext, WriteContext};

/// Writes a derived message as the object of its fields.
pub fn write_message<T: JsonFields, S: Serializer>(
    message: &T,
    serializer: S,
    ctx: WriteContext<'_>,
) -> Result<S::Ok, S::Error> {
    let map = serializer.serialize_map(None)?;
    let mut object = ObjectWriter { map, ctx };
    message.write_json_fields(&mut object)?;
    object.map.end()
}

/// Reads a derived message from the object of its fields; `null` answers nothing.
pub fn read_message<'de, T: JsonFields, D: Deserializer<'de>>(
    deserializer: D,
    ctx: ReadContext<'_>,
) -> Result<Option<T>, D::Error> {
    deserializer.deserialize_any(MessageVisitor {
        ctx,
        message: PhantomData,
    })
}

struct MessageVisitor<'a, T> {
    ctx: ReadContext<'a>,
    message: PhantomData<fn() -> T>,
}

impl<'de, T: JsonFields> Visitor<'de> for MessageVisitor<'_, T> {
    type Value = Option<T>;

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        match self.ctx.path() {
            crate::json::JsonPath::Root => f.write_str("an object for a message"),
            path => write!(f, "an object for the message field {path}"),
        }
    }

    fn visit_unit<E: serde::de::Error>(self) -> Result<Self::Value, E> {
        Ok(None)
    }

    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Self::Value, A::Error> {
        let ctx = self.ctx.nested()?;
        let mut message = T::default();
        // The tags of the fields read so far: a field named twice is an error.
        let mut seen: Vec<u32> = Vec::new();
        while let Some(key) = map.next_key_seed(MemberName)? {
            let mut reader = FieldReader { map: &mut map, ctx };
            match message.read_json_field(&key, &mut reader)? {
                Some(tag) if seen.contains(&tag) => {
                    let path = crate::json::JsonPath::Field(ctx.path(), &key);
                    return Err(ctx.at(&path).error("the field is given twice"));
                }
                Some(tag) => seen.push(tag),
                None if ctx.ignores_unknown_fields() => reader.skip()?,
                None => {
                    let path = crate::json::JsonPath::Field(ctx.path(), &key);
                    return Err(ctx.at(&path).error("no field of the message has this name"));
                }
            }
        }
        Ok(Some(message))
    }
}

/// The codec of a message value, `M`, through its [`JsonMessage`] implementation.
#[derive(Clone, Copy)]
pub struct Msg;

impl<M: JsonMessage> ValueCodec<M> for Msg {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &M,
        serializer: S,
        ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        value.write_json(serializer, ctx)
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<M>, D::Error> {
        Ok(match M::read_json(deserializer, ctx)? {
            Some(message) => Read::Value(message),
            None => Read::Null,
        })
    }
}
