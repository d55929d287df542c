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

impl ValueCodec<Vec<u8>> for Bytes {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &Vec<u8>,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(&base64::encode(value))
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<Vec<u8>>, D::Error> {
        read_bytes(deserializer, ctx)
    }
}

impl ValueCodec<bytes::Bytes> for Bytes {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &bytes::Bytes,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(&base64::encode(value))
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<bytes::Bytes>, D::Error> {
        Ok(match read_bytes(deserializer, ctx)? {
            Read::Value(value) => Read::Value(bytes::Bytes::from(value)),
            Read::Null => Read::Null,
            Read::Skip => Read::Skip,
        })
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

same_by_eq!(Bool: bool, Str: String, Bytes: Vec<u8>, Bytes: bytes::Bytes);

/// `string` values held as bytes, whose UTF-8 the binary decoding does not check: JSON
/// strings. Bytes that are not UTF-8 cannot be written.
#[derive(Clone, Copy)]
pub struct Utf8Bytes;

/// The text of bytes that hold a string, or the serializer's error when they are not UTF-8.
fn text_of<S: Serializer>(bytes: &[u8]) -> Result<&str, S::Error> {
    core::str::from_utf8(bytes)
        .map_err(|_| serde::ser::Error::custom("a string field holds bytes that are not UTF-8"))
}

impl ValueCodec<Vec<u8>> for Utf8Bytes {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &Vec<u8>,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(text_of::<S>(value)?)
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<Vec<u8>>, D::Error> {
        Ok(match Str.read(deserializer, ctx)? {
            Read::Value(text) => Read::Value(text.into_bytes()),
            Read::Null => Read::Null,
            Read::Skip => Read::Skip,
        })
    }
}

impl ValueCodec<bytes::Bytes> for Utf8Bytes {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &bytes::Bytes,
        serializer: S,
        _: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(text_of::<S>(value)?)
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<bytes::Bytes>, D::Error> {
        Ok(match Str.read(deserializer, ctx)? {
            Read::Value(text) => Read::Value(bytes::Bytes::from(text)),
            Read::Null => Read::Null,
            Read::Skip => Read::Skip,
        })
    }
}

same_by_eq!(Utf8Bytes: Vec<u8>, Utf8Bytes: bytes::Bytes);
