//! The well-known types written as one JSON string: `Timestamp`, `Duration` and `FieldMask`.

use core::fmt;
use core::marker::PhantomData;

use alloc::string::String;
use velto::serde::de::{self, Deserializer, Visitor};
use velto::serde::ser::{self, Serializer};
use velto::json::{JsonMessage, ReadContext, WriteContext};

use crate::{Duration, Error, FieldMask, Timestamp};

/// A well-known type whose JSON form is a string.
trait TextForm: Sized {
    /// What the string holds, for error messages.
    const EXPECTING: &'static str;
    fn to_text(&self) -> Result<String, Error>;
    fn from_text(text: &str) -> Result<Self, Error>;
}

impl TextForm for Timestamp {
    const EXPECTING: &'static str = "an RFC 3339 timestamp";
    fn to_text(&self) -> Result<String, Error> {
        self.to_json_form()
    }
    fn from_text(text: &str) -> Result<Self, Error> {
        Timestamp::from_json_form(text)
    }
}

impl TextForm for Duration {
    const EXPECTING: &'static str = "a duration in seconds ending in `s`";
    fn to_text(&self) -> Result<String, Error> {
        self.to_json_form()
    }
    fn from_text(text: &str) -> Result<Self, Error> {
        text.parse()
    }
}

impl TextForm for FieldMask {
    const EXPECTING: &'static str = "comma-separated lowerCamelCase field paths";
    fn to_text(&self) -> Result<String, Error> {
        self.to_json_form()
    }
    fn from_text(text: &str) -> Result<Self, Error> {
        FieldMask::from_json_form(text)
    }
}

fn write_text<T: TextForm, S: Serializer>(value: &T, serializer: S) -> Result<S::Ok, S::Error> {
    let text = value.to_text().map_err(ser::Error::custom)?;
    serializer.serialize_str(&text)
}

fn read_text<'de, T: TextForm, D: Deserializer<'de>>(
    deserializer: D,
    ctx: ReadContext<'_>,
) -> Result<Option<T>, D::Error> {
    deserializer.deserialize_any(TextVisitor {
        ctx,
        form: PhantomData,
    })
}

/// Reads the string of a [`TextForm`], or `null` as nothing.
struct TextVisitor<'a, T> {
    ctx: ReadContext<'a>,
    form: PhantomData<fn() -> T>,
}

impl<T: TextForm> Visitor<'_> for TextVisitor<'_, T> {
    type Value = Option<T>;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{} for {}", T::EXPECTING, self.ctx.path())
    }

    fn visit_unit<E: de::Error>(self) -> Result<Option<T>, E> {
        Ok(None)
    }

    fn visit_str<E: de::Error>(self, text: &str) -> Result<Option<T>, E> {
        match T::from_text(text) {
            Ok(value) => Ok(Some(value)),
            Err(error) => Err(self.ctx.error(format_args!("{error}: {text:?}"))),
        }
    }
}

macro_rules! text_form_json {
    ($($ty:ty),*) => {$(
        impl JsonMessage for $ty {
            fn write_json<S: Serializer>(
                &self,
                serializer: S,
                _: WriteContext<'_>,
            ) -> Result<S::Ok, S::Error> {
                write_text(self, serializer)
            }

            fn read_json<'de, D: Deserializer<'de>>(
                deserializer: D,
                ctx: ReadContext<'_>,
            ) -> Result<Option<Self>, D::Error> {
                read_text(deserializer, ctx)
            }
        }
    )*};
}

text_form_json!(Timestamp, Duration, FieldMask);
