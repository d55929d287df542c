use core::fmt;
use core::marker::PhantomData;

use serde::de::{Deserializer, Error, Visitor};
use serde::ser::Serializer;

use super::ints::exact_integer;
use super::labels::ValueDefault;
use super::value::{Read, ValueCodec};
use crate::json::{JsonEnum, ReadContext, WriteContext};

/// Values of the enumeration `E`, held as `i32`: written by name (a number that names no
/// value as the number), read from a name or a number.
pub struct Enum<E>(pub PhantomData<fn() -> E>);

impl<E> Clone for Enum<E> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<E> Copy for Enum<E> {}

struct EnumVisitor<'a, E> {
    ctx: ReadContext<'a>,
    enumeration: PhantomData<fn() -> E>,
}

impl<E> EnumVisitor<'_, E> {
    fn number<Er: Error>(&self, value: Option<i32>) -> Result<Read<i32>, Er> {
        value
            .map(Read::Value)
            .ok_or_else(|| self.ctx.error("not a number of an enumeration value"))
    }
}

impl<'de, E: JsonEnum> Visitor<'de> for EnumVisitor<'_, E> {
    type Value = Read<i32>;

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        write!(
            f,
            "an enumeration value's name or number for {}",
            self.ctx.path()
        )
    }

    fn visit_i64<Er: Error>(self, value: i64) -> Result<Read<i32>, Er> {
        self.number(i32::try_from(value).ok())
    }

    fn visit_u64<Er: Error>(self, value: u64) -> Result<Read<i32>, Er> {
        self.number(i32::try_from(value).ok())
    }

    fn visit_f64<Er: Error>(self, value: f64) -> Result<Read<i32>, Er> {
        self.number(exact_integer(value))
    }

    fn visit_str<Er: Error>(self, name: &str) -> Result<Read<i32>, Er> {
        if let Some(value) = E::from_json_name(name) {
            return Ok(Read::Value(value));
        }
        if self.ctx.ignores_unknown_fields() {
            return Ok(Read::Skip);
        }
        Err(self.ctx.error(format_args!(
            "no value of the enumeration is named {name:?}"
        )))
    }

    fn visit_unit<Er: Error>(self) -> Result<Read<i32>, Er> {
        Ok(match E::from_json_null() {
            Some(value) => Read::Value(value),
            None => Read::Null,
        })
    }
}

impl<E: JsonEnum> ValueCodec<i32> for Enum<E> {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &i32,
        serializer: S,
        _ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        if E::writes_null(*value) {
            return serializer.serialize_unit();
        }
        match E::json_name(*value) {
            Some(name) => serializer.serialize_str(name),
            None => serializer.serialize_i32(*value),
        }
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<i32>, D::Error> {
        deserializer.deserialize_any(EnumVisitor::<E> {
            ctx,
            enumeration: PhantomData,
        })
    }
}

impl<E> ValueDefault<i32> for Enum<E> {
    #[inline]
    fn same(&self, a: &i32, b: &i32) -> bool {
        a == b
    }
}
