//! Reads a JSON value into a `serde_json::Value` within the recursion limit, so that an `Any`
//! can hold its members until it knows from `@type` how to read them.

use core::fmt;

use alloc::string::String;
use alloc::vec::Vec;
use velto::serde::de::{self, DeserializeSeed, Deserializer, MapAccess, SeqAccess, Visitor};
use velto::json::__private::serde_json::{Map, Number, Value};
use velto::json::{JsonPath, ReadContext};

/// Reads one JSON value, nested no deeper than its context allows.
#[derive(Clone, Copy)]
pub(super) struct Buffer<'a> {
    pub(super) ctx: ReadContext<'a>,
}

impl<'de> DeserializeSeed<'de> for Buffer<'_> {
    type Value = Value;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Value, D::Error> {
        deserializer.deserialize_any(self)
    }
}

impl<'de> Visitor<'de> for Buffer<'_> {
    type Value = Value;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "a JSON value for {}", self.ctx.path())
    }

    fn visit_unit<E: de::Error>(self) -> Result<Value, E> {
        Ok(Value::Null)
    }

    fn visit_bool<E: de::Error>(self, flag: bool) -> Result<Value, E> {
        Ok(Value::Bool(flag))
    }

    fn visit_i64<E: de::Error>(self, number: i64) -> Result<Value, E> {
        Ok(Value::Number(number.into()))
    }

    fn visit_u64<E: de::Error>(self, number: u64) -> Result<Value, E> {
        Ok(Value::Number(number.into()))
    }

    fn visit_f64<E: de::Error>(self, number: f64) -> Result<Value, E> {
        Number::from_f64(number)
            .map(Value::Number)
            .ok_or_else(|| self.ctx.error("a number that is not finite"))
    }

    fn visit_str<E: de::Error>(self, text: &str) -> Result<Value, E> {
        Ok(Value::String(text.into()))
    }

    fn visit_string<E: de::Error>(self, text: String) -> Result<Value, E> {
        Ok(Value::String(text))
    }

    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Value, A::Error> {
        let ctx = self.ctx.nested()?;
        let mut values = Vec::new();
        loop {
            let path = JsonPath::Index(ctx.path(), values.len());
            match seq.next_element_seed(Buffer { ctx: ctx.at(&path) })? {
                Some(value) => values.push(value),
                None => return Ok(Value::Array(values)),
            }
        }
    }

    fn visit_map<A: MapAccess<'de>>(self, map: A) -> Result<Value, A::Error> {
        read_object(map, self.ctx).map(Value::Object)
    }
}

/// The members of an object, one level below `ctx`; a member given twice is an error.
pub(super) fn read_object<'de, A: MapAccess<'de>>(
    mut map: A,
    ctx: ReadContext<'_>,
) -> Result<Map<String, Value>, A::Error> {
    let ctx = ctx.nested()?;
    let mut members = Map::new();
    while let Some(key) = map.next_key::<String>()? {
        let path = JsonPath::Field(ctx.path(), &key);
        let value = map.next_value_seed(Buffer { ctx: ctx.at(&path) })?;
        if members.contains_key(&key) {
            return Err(ctx.at(&path).error("the member is given twice"));
        }
        members.insert(key, value);
    }
    Ok(members)
}
