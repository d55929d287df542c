//! `Struct`, `Value` and `ListValue` as the JSON they stand for, nested within the recursion
//! limit of the options.

use core::fmt;

use alloc::collections::BTreeMap;
use alloc::string::String;
use alloc::vec::Vec;
use velto::serde::de::{self, DeserializeSeed, Deserializer, MapAccess, SeqAccess, Visitor};
use velto::serde::ser::{self, Serializer};
use velto::json::{JsonMessage, JsonPath, ReadContext, WriteContext};

use crate::value::Kind;
use crate::{ListValue, Struct, Value};

impl JsonMessage for Value {
    /// The JSON the value stands for; a `Value` without a kind, and a number that is not
    /// finite, have none and are an error.
    fn write_json<S: Serializer>(
        &self,
        serializer: S,
        ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        match &self.kind {
            None => Err(ser::Error::custom(
                "a google.protobuf.Value without a kind has no JSON form",
            )),
            Some(Kind::NullValue(_)) => serializer.serialize_unit(),
            Some(Kind::NumberValue(number)) if !number.is_finite() => Err(ser::Error::custom(
                format_args!("a google.protobuf.Value cannot hold the number {number}"),
            )),
            Some(Kind::NumberValue(number)) => serializer.serialize_f64(*number),
            Some(Kind::StringValue(text)) => serializer.serialize_str(text),
            Some(Kind::BoolValue(flag)) => serializer.serialize_bool(*flag),
            Some(Kind::StructValue(fields)) => fields.write_json(serializer, ctx),
            Some(Kind::ListValue(list)) => list.write_json(serializer, ctx),
        }
    }

    /// Every JSON value is a `Value`, `null` too.
    fn read_json<'de, D: Deserializer<'de>>(
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Self>, D::Error> {
        deserializer.deserialize_any(ValueVisitor { ctx }).map(Some)
    }
}

impl JsonMessage for ListValue {
    /// A JSON array of the values.
    fn write_json<S: Serializer>(
        &self,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.collect_seq(&self.values)
    }

    fn read_json<'de, D: Deserializer<'de>>(
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Self>, D::Error> {
        deserializer.deserialize_any(Only {
            ctx,
            what: "an array",
            take: |value| match value.kind {
                Some(Kind::ListValue(list)) => Some(list),
                _ => None,
            },
        })
    }
}

impl JsonMessage for Struct {
    /// A JSON object of the fields, in the order of their keys.
    fn write_json<S: Serializer>(
        &self,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.collect_map(&self.fields)
    }

    fn read_json<'de, D: Deserializer<'de>>(
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Self>, D::Error> {
        deserializer.deserialize_any(Only {
            ctx,
            what: "an object",
            take: |value| match value.kind {
                Some(Kind::StructValue(fields)) => Some(fields),
                _ => None,
            },
        })
    }
}

/// Reads any JSON value as a `Value`.
#[derive(Clone, Copy)]
struct ValueVisitor<'a> {
    ctx: ReadContext<'a>,
}

impl<'de> DeserializeSeed<'de> for ValueVisitor<'_> {
    type Value = Value;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Value, D::Error> {
        deserializer.deserialize_any(self)
    }
}

impl<'de> Visitor<'de> for ValueVisitor<'_> {
    type Value = Value;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "a JSON value for {}", self.ctx.path())
    }

    fn visit_unit<E: de::Error>(self) -> Result<Value, E> {
        Ok(Value::null())
    }

    fn visit_bool<E: de::Error>(self, flag: bool) -> Result<Value, E> {
        Ok(Value::from(flag))
    }

    fn visit_i64<E: de::Error>(self, number: i64) -> Result<Value, E> {
        Ok(Value::from(number as f64))
    }

    fn visit_u64<E: de::Error>(self, number: u64) -> Result<Value, E> {
        Ok(Value::from(number as f64))
    }

    fn visit_f64<E: de::Error>(self, number: f64) -> Result<Value, E> {
        Ok(Value::from(number))
    }

    fn visit_str<E: de::Error>(self, text: &str) -> Result<Value, E> {
        Ok(Value::from(text))
    }

    fn visit_string<E: de::Error>(self, text: String) -> Result<Value, E> {
        Ok(Value::from(text))
    }

    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Value, A::Error> {
        let ctx = self.ctx.nested()?;
        let mut values = Vec::new();
        loop {
            let path = JsonPath::Index(ctx.path(), values.len());
            match seq.next_element_seed(ValueVisitor { ctx: ctx.at(&path) })? {
                Some(value) => values.push(value),
                None => return Ok(Value::from(values)),
            }
        }
    }

    /// A key given twice keeps its last value.
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Value, A::Error> {
        let ctx = self.ctx.nested()?;
        let mut fields = BTreeMap::new();
        while let Some(key) = map.next_key::<String>()? {
            let path = JsonPath::Field(ctx.path(), &key);
            let value = map.next_value_seed(ValueVisitor { ctx: ctx.at(&path) })?;
            fields.insert(key, value);
        }
        Ok(Value::from(fields))
    }
}

/// Reads one kind of JSON value (an array, an object) as the message it makes, and `null` as
/// nothing.
struct Only<'a, T> {
    ctx: ReadContext<'a>,
    what: &'static str,
    take: fn(Value) -> Option<T>,
}

impl<'de, T> Visitor<'de> for Only<'_, T> {
    type Value = Option<T>;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{} for {}", self.what, self.ctx.path())
    }

    fn visit_unit<E: de::Error>(self) -> Result<Option<T>, E> {
        Ok(None)
    }

    fn visit_seq<A: SeqAccess<'de>>(self, seq: A) -> Result<Option<T>, A::Error> {
        let value = ValueVisitor { ctx: self.ctx }.visit_seq(seq)?;
        self.taken(value)
    }

    fn visit_map<A: MapAccess<'de>>(self, map: A) -> Result<Option<T>, A::Error> {
        let value = ValueVisitor { ctx: self.ctx }.visit_map(map)?;
        self.taken(value)
    }
}

impl<T> Only<'_, T> {
    fn taken<E: de::Error>(self, value: Value) -> Result<Option<T>, E> {
        match (self.take)(value) {
            Some(taken) => Ok(Some(taken)),
            None => Err(self.ctx.error(format_args!("expected {}", self.what))),
        }
    }
}
