//! The codecs through which generated code prints and parses field values: [`Scalar`] for
//! numbers, booleans, strings and bytes, [`Enumeration`] for enumeration values held as
//! `i32`, and [`MessageCodec`] for nested messages and groups. A codec is a value handed to the
//! field functions of [`field`](super::field) and [`map`](super::map), so that one set of
//! functions serves every kind.

use alloc::format;
use alloc::string::String;
use alloc::vec::Vec;
use core::marker::PhantomData;

use super::{format as text_format, merge_message_body, ParseError, Parser, Printer, TextFormat};

/// How values of `T` are written after a field's name and read back.
pub trait Codec<T> {
    /// Whether values are messages, whose name a `:` follows only optionally.
    const MESSAGE: bool;
    /// Writes the field `name` holding `value`, on its own line (or lines).
    fn print_field(&self, p: &mut Printer<'_>, name: &str, value: &T);
    /// Reads one value, the separator after the name already read, into `value`.
    fn merge_value(&self, p: &mut Parser<'_>, value: &mut T) -> Result<(), ParseError>;
}

/// A scalar value type: how one value is written and read.
pub trait TextScalar: Sized {
    /// Appends the value's text.
    fn print(&self, out: &mut String);
    /// Reads a value.
    fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError>;
}

/// The codec of numbers, booleans, strings and bytes: `name: value`.
#[derive(Clone, Copy, Debug)]
pub struct Scalar;

impl<T: TextScalar> Codec<T> for Scalar {
    const MESSAGE: bool = false;

    fn print_field(&self, p: &mut Printer<'_>, name: &str, value: &T) {
        p.begin_scalar(name);
        value.print(p.out());
        p.end_scalar();
    }

    fn merge_value(&self, p: &mut Parser<'_>, value: &mut T) -> Result<(), ParseError> {
        *value = T::parse(p)?;
        Ok(())
    }
}

/// An enumeration's names, which the `Enumeration` derive implements with the `text` feature.
pub trait TextEnum {
    /// The name of the variant whose number is `value`, or `None` when none has it.
    fn text_name(value: i32) -> Option<&'static str>;
    /// The number of the variant called `name`, or `None` when none is.
    fn from_text_name(name: &str) -> Option<i32>;
}

/// The codec of an enumeration value held as `i32`: written by its variant's name, or as the
/// number when no variant has it; read by name or by number, and for a closed enumeration
/// only by the number of a variant.
pub struct Enumeration<E> {
    closed: bool,
    enumeration: PhantomData<fn() -> E>,
}

impl<E> Enumeration<E> {
    /// The codec of `E`'s values, an open enumeration's: any number is read.
    pub const fn new() -> Self {
        Enumeration {
            closed: false,
            enumeration: PhantomData,
        }
    }

    /// The codec of a closed enumeration's values: a number that no variant has is an error.
    pub const fn closed() -> Self {
        Enumeration {
            closed: true,
            enumeration: PhantomData,
        }
    }
}

impl<E> Default for Enumeration<E> {
    /// The codec of an open enumeration's values.
    fn default() -> Self {
        Self::new()
    }
}

impl<E> Clone for Enumeration<E> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<E> Copy for Enumeration<E> {}

impl<E: TextEnum> Codec<i32> for Enumeration<E> {
    const MESSAGE: bool = false;

    fn print_field(&self, p: &mut Printer<'_>, name: &str, value: &i32) {
        p.begin_scalar(name);
        match E::text_name(*value) {
            Some(text) => p.out().push_str(text),
            None => value.print(p.out()),
        }
        p.end_scalar();
    }

    fn merge_value(&self, p: &mut Parser<'_>, value: &mut i32) -> Result<(), ParseError> {
        if !p.at_identifier() {
            let number = i32::parse(p)?;
            if self.closed && E::text_name(number).is_none() {
                return Err(p.error_before(format!(
                    "Unknown enumeration value of \"{number}\" for field \"{}\".",
                    p.field_name()
                )));
            }
            *value = number;
            return Ok(());
        }
        let token = p.identifier()?;
        *value = E::from_text_name(token.text).ok_or_else(|| {
            token.error(format!(
                "Unknown enumeration value of \"{}\" for field \"{}\".",
                token.text,
                p.field_name()
            ))
        })?;
        Ok(())
    }
}

/// The codec of nested messages and groups: `name { fields }`, read with `{}` or `<>`.
#[derive(Clone, Copy, Debug)]
pub struct MessageCodec;

impl<M: TextFormat> Codec<M> for MessageCodec {
    const MESSAGE: bool = true;

    fn print_field(&self, p: &mut Printer<'_>, name: &str, value: &M) {
        p.open(name);
        value.print_text_fields(p);
        p.close();
    }

    fn merge_value(&self, p: &mut Parser<'_>, value: &mut M) -> Result<(), ParseError> {
        let close = p.open_message()?;
        merge_message_body(value, p, Some(close))?;
        p.close_message();
        Ok(())
    }
}

/// The separator between a field's name and its value: `:` before a scalar, an optional `:`
/// before a message.
pub(crate) fn separator(p: &mut Parser<'_>, message: bool) -> Result<(), ParseError> {
    if message {
        p.try_symbol(':')?;
        Ok(())
    } else {
        p.expect_colon()
    }
}

fn signed(p: &mut Parser<'_>, min: i64, max: i64, what: &str) -> Result<i64, ParseError> {
    let (negative, magnitude) = p.integer(what)?;
    let value = if negative {
        0i64.checked_sub_unsigned(magnitude)
    } else {
        i64::try_from(magnitude).ok()
    };
    match value {
        Some(v) if (min..=max).contains(&v) => Ok(v),
        _ => Err(p.error_before(format!("Integer out of range for {what}."))),
    }
}

fn unsigned(p: &mut Parser<'_>, max: u64, what: &str) -> Result<u64, ParseError> {
    let (negative, magnitude) = p.integer(what)?;
    if negative && magnitude != 0 {
        return Err(p.error_before(format!("Expected an unsigned integer for {what}.")));
    }
    if magnitude > max {
        return Err(p.error_before(format!("Integer out of range for {what}.")));
    }
    Ok(magnitude)
}

macro_rules! integer_scalar {
    ($($ty:ty => $read:expr,)*) => {$(
        impl TextScalar for $ty {
            fn print(&self, out: &mut String) {
                use core::fmt::Write;
                let _ = write!(out, "{self}");
            }

            fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError> {
                let read: fn(&mut Parser<'_>) -> Result<$ty, ParseError> = $read;
                read(p)
            }
        }
    )*};
}

integer_scalar! {
    i32 => |p| signed(p, i32::MIN.into(), i32::MAX.into(), "a 32-bit signed field").map(|v| v as i32),
    i64 => |p| signed(p, i64::MIN, i64::MAX, "a 64-bit signed field"),
    u32 => |p| unsigned(p, u32::MAX.into(), "a 32-bit unsigned field").map(|v| v as u32),
    u64 => |p| unsigned(p, u64::MAX, "a 64-bit unsigned field"),
}

impl TextScalar for f64 {
    fn print(&self, out: &mut String) {
        text_format::float(*self, (15, 17), out);
    }

    fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError> {
        p.float()
    }
}

impl TextScalar for f32 {
    fn print(&self, out: &mut String) {
        text_format::float32(*self, out);
    }

    fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError> {
        // Read as a `double` and narrowed, as protobuf's parser does: a value past the
        // largest `float` becomes an infinity.
        Ok(p.float()? as f32)
    }
}

impl TextScalar for bool {
    fn print(&self, out: &mut String) {
        out.push_str(if *self { "true" } else { "false" });
    }

    fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError> {
        if !p.at_identifier() {
            return match unsigned(p, 1, "a boolean field")? {
                0 => Ok(false),
                _ => Ok(true),
            };
        }
        let token = p.identifier()?;
        match token.text {
            "true" | "True" | "t" => Ok(true),
            "false" | "False" | "f" => Ok(false),
            other => Err(token.error(format!(
                "Invalid value for boolean field \"{}\". Value: \"{other}\".",
                p.field_name()
            ))),
        }
    }
}

impl TextScalar for String {
    fn print(&self, out: &mut String) {
        text_format::quote_bytes(self.as_bytes(), out);
    }

    fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError> {
        let bytes = p.string_bytes()?;
        String::from_utf8(bytes).map_err(|_| {
            p.error_before(format!(
                "String field \"{}\" holds text that is not valid UTF-8.",
                p.field_name()
            ))
        })
    }
}

impl TextScalar for Vec<u8> {
    fn print(&self, out: &mut String) {
        text_format::quote_bytes(self, out);
    }

    fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError> {
        p.string_bytes()
    }
}

impl TextScalar for ::bytes::Bytes {
    fn print(&self, out: &mut String) {
        text_format::quote_bytes(self, out);
    }

    fn parse(p: &mut Parser<'_>) -> Result<Self, ParseError> {
        Ok(p.string_bytes()?.into())
    }
}
