use core::fmt;

use serde::de::{Deserializer, Error, Visitor};
use serde::ser::Serializer;

use super::ints::is_json_number;
use super::labels::ValueDefault;
use super::value::{Read, ValueCodec};
use crate::json::{ReadContext, WriteContext};

/// `float` values: JSON numbers, or the strings `"NaN"`, `"Infinity"` and `"-Infinity"`.
#[derive(Clone, Copy)]
pub struct Float;
/// `double` values: JSON numbers, or the strings `"NaN"`, `"Infinity"` and `"-Infinity"`.
#[derive(Clone, Copy)]
pub struct Double;

/// The string of a value that JSON numbers cannot hold, or nothing for a finite one.
fn special_name(value: f64) -> Option<&'static str> {
    if value.is_nan() {
        Some("NaN")
    } else if value == f64::INFINITY {
        Some("Infinity")
    } else if value == f64::NEG_INFINITY {
        Some("-Infinity")
    } else {
        None
    }
}

/// The value of a quoted float: one of the special names, or a number in JSON's syntax.
fn float_from_text(text: &str) -> Option<f64> {
    match text {
        "NaN" => Some(f64::NAN),
        "Infinity" => Some(f64::INFINITY),
        "-Infinity" => Some(f64::NEG_INFINITY),
        _ if is_json_number(text) => text.parse().ok(),
        _ => None,
    }
}

/// Reads a float from a JSON number or a string; `single` rejects finite values beyond the
/// range of `f32`.
struct FloatVisitor<'a> {
    ctx: ReadContext<'a>,
    single: bool,
}

impl FloatVisitor<'_> {
    fn name(&self) -> &'static str {
        if self.single {
            "float"
        } else {
            "double"
        }
    }

    fn fit<E: Error>(&self, value: Option<f64>) -> Result<Read<f64>, E> {
        match value {
            Some(value) if !self.single || !value.is_finite() || value.abs() <= f32::MAX as f64 => {
                Ok(Read::Value(value))
            }
            _ => Err(self
                .ctx
                .error(format_args!("not a value of type {}", self.name()))),
        }
    }
}

impl<'de> Visitor<'de> for FloatVisitor<'_> {
    type Value = Read<f64>;

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        write!(
            f,
            "a number of type {} for {}",
            self.name(),
            self.ctx.path()
        )
    }

    fn visit_i64<E: Error>(self, value: i64) -> Result<Read<f64>, E> {
        self.fit(Some(value as f64))
    }

    fn visit_u64<E: Error>(self, value: u64) -> Result<Read<f64>, E> {
        self.fit(Some(value as f64))
    }

    fn visit_f64<E: Error>(self, value: f64) -> Result<Read<f64>, E> {
        self.fit(Some(value))
    }

    fn visit_str<E: Error>(self, text: &str) -> Result<Read<f64>, E> {
        self.fit(float_from_text(text))
    }

    fn visit_unit<E: Error>(self) -> Result<Read<f64>, E> {
        Ok(Read::Null)
    }
}

fn read_float<'de, D: Deserializer<'de>>(
    deserializer: D,
    ctx: ReadContext<'_>,
    single: bool,
) -> Result<Read<f64>, D::Error> {
    deserializer.deserialize_any(FloatVisitor { ctx, single })
}

impl ValueCodec<f64> for Double {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &f64,
        serializer: S,
        _ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        match special_name(*value) {
            Some(name) => serializer.serialize_str(name),
            None => serializer.serialize_f64(*value),
        }
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<f64>, D::Error> {
        read_float(deserializer, ctx, false)
    }
}

impl ValueCodec<f32> for Float {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &f32,
        serializer: S,
        _ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        match special_name(f64::from(*value)) {
            Some(name) => serializer.serialize_str(name),
            None => serializer.serialize_f32(*value),
        }
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<f32>, D::Error> {
        Ok(read_float(deserializer, ctx, true)?.map(|value| value as f32))
    }
}

impl ValueDefault<f64> for Double {
    #[inline]
    fn same(&self, a: &f64, b: &f64) -> bool {
        a.to_bits() == b.to_bits()
    }
}

impl ValueDefault<f32> for Float {
    #[inline]
    fn same(&self, a: &f32, b: &f32) -> bool {
        a.to_bits() == b.to_bits()
    }
}
