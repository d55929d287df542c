use alloc::string::String;
use alloc::vec::Vec;
use core::fmt;

use serde::de::{Deserializer, Error, Visitor};
use serde::ser::Serializer;

use super::base64;
use super::labels::ValueDefault;
use super::value::{Read, ValueCodec};
use crate::json::{ReadContext, WriteContext};

/// `bool` values: JSON `true` and `false`.
#[derive(Clone, Copy)]
pub struct Bool;
/// `string` values: JSON strings.
#[derive(Clone, Copy)]
pub struct Str;
/// `bytes` values, `Vec<u8>` or `Bytes`: base64 strings.
#[derive(Clone, Copy)]
pub struct Bytes;

/// A visitor that takes one JSON type and `null`, naming the field in its error.
struct OneType<'a, T> {
    ctx: ReadContext<'a>,
    what: &'static str,
    convert: fn(Scalar<'_>) -> Option<T>,
}

impl<'de, T> Visitor<'de> for OneType<'_, T> {
    type Value = Read<T>;

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        write!(f, "{} for {}", self.what, self.ctx.path())
    }

    fn visit_bool<E: Error>(self, value: bool) -> Result<Read<T>, E> {
        self.take(Scalar::Bool(value))
    }

    fn visit_str<E: Error>(self, text: &str) -> Result<Read<T>, E> {
        self.take(Scalar::Str(text))
    }

    fn visit_string<E: Error>(self, text: String) -> Result<Read<T>, E> {
        self.take(Scalar::String(text))
    }

    fn visit_unit<E: Error>(self) -> Result<Read<T>, E> {
        Ok(Read::Null)
    }
}

/// The JSON value that `OneType` received.
enum Scalar<'t> {
    Bool(bool),
    Str(&'t str),
    String(String),
}

impl<T> OneType<'_, T> {
    fn take<E: Error>(self, value: Scalar<'_>) -> Result<Read<T>, E> {
        let ctx = self.ctx;
        let what = self.what;
        match (self.convert)(value) {
            Some(value) => Ok(Read::Value(value)),
            None => Err(ctx.error(format_args!("expected {what}"))),
        }
    }
}

impl ValueCodec<bool> for Bool {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &bool,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_bool(*value)
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<bool>, D::Error> {
        deserializer.deserialize_any(OneType {
            ctx,
            what: "true or false",
            convert: |value| match value {
                Scalar::Bool(value) => Some(value),
                _ => None,
            },
        })
    }
}

impl ValueCodec<String> for Str {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &String,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(value)
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<String>, D::Error> {
        deserializer.deserialize_any(OneType {
            ctx,
            what: "a string",
            convert: |value| match value {
                Scalar::Str(text) => Some(String::from(text)),
                Scalar::String(text) => Some(text),
                Scalar::Bool(_) => None,
            },
        })
    }
}

/// Reads base64 text into bytes.
fn read_bytes<'de, D: Deserializer<'de>>(
    deserializer: D,
    ctx: ReadContext<'_>,
) -> Result<Read<Vec<u8>>, D::Error> {
    deserializer.deserialize_any(OneType {
        ctx,
        what: "a base64 string",
        convert: |value| match value {
            Scalar::Str(text) => base64::decode(text),
            Scalar::String(text) => base64::decode(&text),
            Scalar::Bool(_) => None,
        },
    })
}

/// A container of a `bytes` value: `Vec<u8>` or `Bytes`.
pub trait ByteStore: AsRef<[u8]> + From<Vec<u8>> + PartialEq {}

impl<B: AsRef<[u8]> + From<Vec<u8>> + PartialEq> ByteStore for B {}

impl<B: ByteStore> ValueCodec<B> for Bytes {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &B,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(&base64::encode(value.as_ref()))
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<B>, D::Error> {
        Ok(read_bytes(deserializer, ctx)?.map(B::from))
    }
}

macro_rules! same_by_eq {
    ($($codec:ident: $ty:ty),*) => {$(
        impl ValueDefault<$ty> for $codec {
            #[inline]
            fn same(&self, a: &$ty, b: &$ty) -> bool {
                a == b
            }
        }
    )*};
}

same_by_eq!(Bool: bool, Str: String);

/// Byte containers compare by their bytes, for the codecs of `bytes` and of unchecked text.
macro_rules! same_bytes {
    ($($codec:ident),*) => {$(
        impl<B: ByteStore> ValueDefault<B> for $codec {
            #[inline]
            fn same(&self, a: &B, b: &B) -> bool {
                a == b
            }
        }
    )*};
}

same_bytes!(Bytes, Utf8Bytes);

/// `string` values held as bytes, whose UTF-8 the binary decoding does not check: JSON
/// strings. Bytes that are not UTF-8 cannot be written.
#[derive(Clone, Copy)]
pub struct Utf8Bytes;

/// The text of bytes that hold a string, or the serializer's error when they are not UTF-8.
fn text_of<S: Serializer>(bytes: &[u8]) -> Result<&str, S::Error> {
    core::str::from_utf8(bytes)
        .map_err(|_| serde::ser::Error::custom("a string field holds bytes that are not UTF-8"))
}

impl<B: ByteStore> ValueCodec<B> for Utf8Bytes {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &B,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(text_of::<S>(value.as_ref())?)
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<B>, D::Error> {
        Ok(Str
            .read(deserializer, ctx)?
            .map(|text| B::from(text.into_bytes())))
    }
}
