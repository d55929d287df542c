use core::fmt;

use serde::de::{Deserializer, Error, Visitor};
use serde::ser::Serializer;

use super::labels::ValueDefault;
use super::value::{Read, ValueCodec};
use crate::json::{ReadContext, WriteContext};

/// `int32`, `sint32` and `sfixed32` values: JSON numbers.
#[derive(Clone, Copy)]
pub struct Int32;
/// `uint32` and `fixed32` values: JSON numbers.
#[derive(Clone, Copy)]
pub struct Uint32;
/// `int64`, `sint64` and `sfixed64` values: JSON strings of the number.
#[derive(Clone, Copy)]
pub struct Int64;
/// `uint64` and `fixed64` values: JSON strings of the number.
#[derive(Clone, Copy)]
pub struct Uint64;

/// An integer type of a field, and what reading it from JSON checks.
pub(super) trait Integer: Sized + Copy {
    const NAME: &'static str;
    fn from_i64(value: i64) -> Option<Self>;
    fn from_u64(value: u64) -> Option<Self>;
}

macro_rules! integer {
    ($ty:ty, $name:literal) => {
        impl Integer for $ty {
            const NAME: &'static str = $name;
            fn from_i64(value: i64) -> Option<Self> {
                <$ty>::try_from(value).ok()
            }
            fn from_u64(value: u64) -> Option<Self> {
                <$ty>::try_from(value).ok()
            }
        }
    };
}

integer!(i32, "int32");
integer!(u32, "uint32");
integer!(i64, "int64");
integer!(u64, "uint64");

/// The integer that a float holds exactly (`1e2`, `100.0`), or nothing.
pub(super) fn exact_integer<T: Integer>(value: f64) -> Option<T> {
    if !value.is_finite() || value % 1.0 != 0.0 {
        return None;
    }
    // Beyond 2^63 in magnitude only u64 can fit, and the cast below saturates: bound it first.
    if value >= 0.0 {
        if value >= 18_446_744_073_709_551_616.0 {
            return None;
        }
        T::from_u64(value as u64)
    } else {
        // -2^63 itself comes as a float only from a number that i64 could not hold
        // (-9223372036854775809 rounds to it).
        if value <= -9_223_372_036_854_775_808.0 {
            return None;
        }
        T::from_i64(value as i64)
    }
}

/// The integer that the text of a quoted number spells: an integer, or a number in JSON's
/// syntax that holds an integer exactly.
pub(super) fn integer_from_text<T: Integer>(text: &str) -> Option<T> {
    if !is_json_number(text) {
        return None;
    }
    if let Ok(value) = text.parse::<i64>() {
        return T::from_i64(value);
    }
    if let Ok(value) = text.parse::<u64>() {
        return T::from_u64(value);
    }
    text.parse::<f64>().ok().and_then(exact_integer)
}

/// Whether `text` is a number in JSON's syntax: `-`, digits without a leading zero, an
/// optional fraction and exponent.
pub(super) fn is_json_number(text: &str) -> bool {
    let bytes = text.as_bytes();
    let mut at = usize::from(bytes.first() == Some(&b'-'));
    let digits = |at: &mut usize| {
        let start = *at;
        while *at < bytes.len() && bytes[*at].is_ascii_digit() {
            *at += 1;
        }
        *at - start
    };
    let int_start = at;
    let int_len = digits(&mut at);
    if int_len == 0 || (int_len > 1 && bytes[int_start] == b'0') {
        return false;
    }
    if at < bytes.len() && bytes[at] == b'.' {
        at += 1;
        if digits(&mut at) == 0 {
            return false;
        }
    }
    if at < bytes.len() && (bytes[at] == b'e' || bytes[at] == b'E') {
        at += 1;
        if at < bytes.len() && (bytes[at] == b'+' || bytes[at] == b'-') {
            at += 1;
        }
        if digits(&mut at) == 0 {
            return false;
        }
    }
    at == bytes.len()
}

/// Reads an integer from a JSON number or a string holding one.
struct IntegerVisitor<'a, T> {
    ctx: ReadContext<'a>,
    target: core::marker::PhantomData<T>,
}

impl<T: Integer> IntegerVisitor<'_, T> {
    fn fit<E: Error>(&self, value: Option<T>) -> Result<Read<T>, E> {
        match value {
            Some(value) => Ok(Read::Value(value)),
            None => Err(self
                .ctx
                .error(format_args!("not a value of type {}", T::NAME))),
        }
    }
}

impl<'de, T: Integer> Visitor<'de> for IntegerVisitor<'_, T> {
    type Value = Read<T>;

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        write!(f, "an integer of type {} for {}", T::NAME, self.ctx.path())
    }

    fn visit_i64<E: Error>(self, value: i64) -> Result<Read<T>, E> {
        self.fit(T::from_i64(value))
    }

    fn visit_u64<E: Error>(self, value: u64) -> Result<Read<T>, E> {
        self.fit(T::from_u64(value))
    }

    fn visit_f64<E: Error>(self, value: f64) -> Result<Read<T>, E> {
        self.fit(exact_integer(value))
    }

    fn visit_str<E: Error>(self, text: &str) -> Result<Read<T>, E> {
        self.fit(integer_from_text(text))
    }

    fn visit_unit<E: Error>(self) -> Result<Read<T>, E> {
        Ok(Read::Null)
    }
}

/// Reads an integer of type `T` in `ctx`.
fn read_integer<'de, T: Integer, D: Deserializer<'de>>(
    deserializer: D,
    ctx: ReadContext<'_>,
) -> Result<Read<T>, D::Error> {
    deserializer.deserialize_any(IntegerVisitor {
        ctx,
        target: core::marker::PhantomData,
    })
}

macro_rules! integer_codec {
    ($codec:ident, $ty:ty, |$value:ident, $serializer:ident| $write:expr) => {
        impl ValueCodec<$ty> for $codec {
            #[inline]
            fn write<S: Serializer>(
                self,
                $value: &$ty,
                $serializer: S,
                _ctx: WriteContext<'_>,
            ) -> Result<S::Ok, S::Error> {
                $write
            }

            #[inline]
            fn read<'de, D: Deserializer<'de>>(
                self,
                deserializer: D,
                ctx: ReadContext<'_>,
            ) -> Result<Read<$ty>, D::Error> {
                read_integer(deserializer, ctx)
            }
        }

        impl ValueDefault<$ty> for $codec {
            #[inline]
            fn same(&self, a: &$ty, b: &$ty) -> bool {
                a == b
            }
        }
    };
}

integer_codec!(Int32, i32, |value, serializer| serializer
    .serialize_i32(*value));
integer_codec!(Uint32, u32, |value, serializer| serializer
    .serialize_u32(*value));
// 64-bit integers are strings: a JSON reader may hold numbers as doubles, which lose digits
// beyond 2^53.
integer_codec!(Int64, i64, |value, serializer| serializer
    .collect_str(value));
integer_codec!(Uint64, u64, |value, serializer| serializer
    .collect_str(value));
