//! `Empty` as `{}`.

use core::fmt;

use velto::serde::de::{self, Deserializer, IgnoredAny, MapAccess, Visitor};
use velto::serde::ser::{SerializeMap, Serializer};
use velto::json::{JsonMessage, JsonPath, ReadContext, WriteContext};

use crate::Empty;

impl JsonMessage for Empty {
    fn write_json<S: Serializer>(
        &self,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_map(Some(0))?.end()
    }

    /// An object without members; with unknown fields ignored, any object.
    fn read_json<'de, D: Deserializer<'de>>(
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Self>, D::Error> {
        deserializer.deserialize_any(EmptyVisitor { ctx })
    }
}

struct EmptyVisitor<'a> {
    ctx: ReadContext<'a>,
}

impl<'de> Visitor<'de> for EmptyVisitor<'_> {
    type Value = Option<Empty>;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "an empty object for {}", self.ctx.path())
    }

    fn visit_unit<E: de::Error>(self) -> Result<Option<Empty>, E> {
        Ok(None)
    }

    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Option<Empty>, A::Error> {
        while let Some(key) = map.next_key::<alloc::string::String>()? {
            if !self.ctx.ignores_unknown_fields() {
                let path = JsonPath::Field(self.ctx.path(), &key);
                return Err(self
                    .ctx
                    .at(&path)
                    .error("no field of the message has this name"));
            }
            map.next_value::<IgnoredAny>()?;
        }
        Ok(Some(Empty {}))
    }
}
