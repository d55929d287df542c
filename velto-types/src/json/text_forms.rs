//! The well-known types written as one JSON string: `Timestamp`, `Duration` and `FieldMask`.

use core::fmt;
use core::marker::PhantomData;

use alloc::string::String;
use serde::de::{self, Deserializer, Visitor};
use serde::ser::{self, Serializer};
use serde::{Deserialize, Serialize};

use crate::{Duration, Error, FieldMask, Timestamp};

/// A well-known type whose JSON form is a string.
trait TextForm: Sized {
    /// What the string holds, for error messages: `an RFC 3339 timestamp`.
    const EXPECTING: &'static str;
    fn to_text(&self) -> Result<String, Error>;
    fn from_text(text: &str) -> Result<Self, Error>;
}

impl TextForm for Timestamp {
    const EXPECTING: &'static str = "an RFC 3339 timestamp in UTC or with an offset";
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

fn serialize_text<T: TextForm, S: Serializer>(value: &T, serializer: S) -> Result<S::Ok, S::Error> {
    let text = value.to_text().map_err(ser::Error::custom)?;
    serializer.serialize_str(&text)
}

/// Reads the string of a [`TextForm`].
struct TextVisitor<T>(PhantomData<T>);

impl<T: TextForm> Visitor<'_> for TextVisitor<T> {
    type Value = T;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(T::EXPECTING)
    }

    fn visit_str<E: de::Error>(self, text: &str) -> Result<T, E> {
        T::from_text(text).map_err(|error| E::custom(format_args!("{error}: {text:?}")))
    }
}

macro_rules! text_form_serde {
    ($($ty:ty),*) => {$(
        impl Serialize for $ty {
            fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
                serialize_text(self, serializer)
            }
        }

        impl<'de> Deserialize<'de> for $ty {
            fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
                deserializer.deserialize_str(TextVisitor(PhantomData))
            }
        }
    )*};
}

text_form_serde!(Timestamp, Duration, FieldMask);
