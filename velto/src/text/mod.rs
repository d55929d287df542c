//! The protobuf text format, as protobuf's `TextFormat` writes and reads it (feature `text`).
//!
//! With the feature, `#[derive(Message)]` implements [`TextFormat`] for the struct, and
//! `#[derive(Enumeration)]` implements [`TextEnum`], so that enumeration values are written by
//! name:
//!
//! ```text
//! name: "ada"
//! id: 7
//! kind: ADMIN
//! address {
//!   city: "London"
//! }
//! ```
//!
//! Writing puts one field a line, nested messages indented by two spaces (or the
//! [`PrintOptions`] chosen: another indent, or all on one line); fields in the order of their
//! numbers, values only where the binary encoding writes them; strings and bytes quoted with
//! protobuf's C escapes; floating point numbers in their shortest form that reads back to the
//! same value; enumeration values by name; groups by the name they are declared with; maps as
//! repeated `key`/`value` entries in the order of their keys; and the unknown fields of a
//! message that keeps them, by number.
//!
//! Reading takes `#` comments, `name: value` and `name { ... }` or `name < ... >` (the `:` is
//! optional before a message), fields separated by whitespace, `,` or `;`, lists `[1, 2]` for
//! repeated fields, adjacent strings concatenated, every escape of the format, decimal,
//! hexadecimal (`0x1f`) and octal (`017`) integers, `inf`, `infinity` and `nan` in any case,
//! enumeration values by name or number, and map entries. A name that no field has is an
//! error, as is nesting deeper than the recursion limit ([`ParseOptions`], 100 by default).
//! A [`ParseError`] gives the line and column where reading stopped.
//!
//! An `Any` (of velto-types) is written and read in its expanded form,
//! `[type.googleapis.com/pkg.Msg] { ... }`, through the [`TypeRegistry`] that the options
//! carry: with none, or for a type it does not have, an `Any` is written by its fields and
//! its expanded form cannot be read.

use alloc::boxed::Box;
use alloc::string::String;
use core::fmt;

use crate::TypeRegistry;

pub mod any;
mod codec;
mod error;
pub mod field;
mod format;
pub mod map;
mod parser;
mod printer;
mod tokenizer;
mod unescape;
pub mod unknown;

pub use codec::{Codec, Enumeration, MessageCodec, Scalar, TextEnum, TextScalar};
pub use error::ParseError;
pub use parser::Parser;
pub use printer::Printer;

use parser::FieldName;

/// How [`TextFormat::to_text_with`] lays out the text, and the registry through which an
/// `Any` is written expanded.
#[derive(Clone)]
pub struct PrintOptions<'r> {
    indent: usize,
    initial_level: usize,
    single_line: bool,
    unknown_fields: bool,
    registry: Option<&'r TypeRegistry>,
}

impl Default for PrintOptions<'_> {
    /// One field a line, nested messages indented by two spaces, unknown fields written, no
    /// type registry.
    fn default() -> Self {
        PrintOptions {
            indent: 2,
            initial_level: 0,
            single_line: false,
            unknown_fields: true,
            registry: None,
        }
    }
}

impl fmt::Debug for PrintOptions<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("PrintOptions")
            .field("indent", &self.indent)
            .field("initial_level", &self.initial_level)
            .field("single_line", &self.single_line)
            .field("unknown_fields", &self.unknown_fields)
            .field("registry", &self.registry.is_some())
            .finish()
    }
}

impl<'r> PrintOptions<'r> {
    /// The default layout: one field a line, nested messages indented by two spaces.
    pub fn new() -> Self {
        Self::default()
    }

    /// Indents each level of nesting by `spaces` spaces.
    pub fn indent(mut self, spaces: usize) -> Self {
        self.indent = spaces;
        self
    }

    /// Starts `levels` levels deep, for text placed inside other text.
    pub fn initial_level(mut self, levels: usize) -> Self {
        self.initial_level = levels;
        self
    }

    /// Writes everything on one line, fields separated by one space: `a: 1 b { c: 2 }`.
    pub fn single_line(mut self, single_line: bool) -> Self {
        self.single_line = single_line;
        self
    }

    /// Whether the unknown fields of messages that keep them are written (they are by
    /// default).
    pub fn unknown_fields(mut self, write: bool) -> Self {
        self.unknown_fields = write;
        self
    }

    /// The registry through which an `Any` whose type it has is written in its expanded form,
    /// `[type.googleapis.com/pkg.Msg] { ... }`; without one, an `Any` is written by its fields.
    pub fn registry(mut self, registry: &'r TypeRegistry) -> Self {
        self.registry = Some(registry);
        self
    }
}

/// How [`TextFormat::merge_text_with`] reads the text, and the registry through which the
/// expanded form of an `Any` is read.
#[derive(Clone)]
pub struct ParseOptions<'r> {
    recursion_limit: u32,
    registry: Option<&'r TypeRegistry>,
}

impl Default for ParseOptions<'_> {
    /// Messages nested at most 100 deep, no type registry.
    fn default() -> Self {
        ParseOptions {
            recursion_limit: 100,
            registry: None,
        }
    }
}

impl fmt::Debug for ParseOptions<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("ParseOptions")
            .field("recursion_limit", &self.recursion_limit)
            .field("registry", &self.registry.is_some())
            .finish()
    }
}

impl<'r> ParseOptions<'r> {
    /// The default: messages nested at most 100 deep.
    pub fn new() -> Self {
        Self::default()
    }

    /// Reads messages nested at most `limit` deep; deeper text is an error.
    pub fn recursion_limit(mut self, limit: u32) -> Self {
        self.recursion_limit = limit;
        self
    }

    /// The registry through which the expanded form of an `Any`,
    /// `[type.googleapis.com/pkg.Msg] { ... }`, is read; without one, that form is an error.
    pub fn registry(mut self, registry: &'r TypeRegistry) -> Self {
        self.registry = Some(registry);
        self
    }
}

/// A message in the protobuf text format: `#[derive(Message)]` implements it with the feature
/// `text`.
pub trait TextFormat {
    /// Writes the message's fields to `p`, in the order of their numbers.
    #[doc(hidden)]
    fn print_text_fields(&self, p: &mut Printer<'_>);

    /// Reads the value of the field called `name`, whose name `p` has just read, into the
    /// message; an error for a name that no field has.
    #[doc(hidden)]
    fn merge_text_field(&mut self, name: &str, p: &mut Parser<'_>) -> Result<(), ParseError>;

    /// Reads the expanded form of an `Any` whose type URL `p` has just read, in brackets, into
    /// the message. Only `Any` has that form: any other message answers an error.
    #[doc(hidden)]
    fn merge_text_type_url(&mut self, url: &str, p: &mut Parser<'_>) -> Result<(), ParseError> {
        Err(p.error_before(alloc::format!(
            "Expected a field name, found the type URL or extension \"[{url}]\"."
        )))
    }

    /// The message as text, one field a line.
    fn to_text(&self) -> String {
        self.to_text_with(&PrintOptions::default())
    }

    /// The message as text, laid out as `options` say.
    fn to_text_with(&self, options: &PrintOptions<'_>) -> String {
        let mut p = Printer::new(options);
        self.print_text_fields(&mut p);
        p.finish()
    }

    /// Reads `text` into the message: scalar fields take the value read, repeated fields and
    /// maps gain entries, nested messages are merged.
    fn merge_text(&mut self, text: &str) -> Result<(), ParseError> {
        self.merge_text_with(text, &ParseOptions::default())
    }

    /// Reads `text` into the message as `options` say.
    fn merge_text_with(
        &mut self,
        text: &str,
        options: &ParseOptions<'_>,
    ) -> Result<(), ParseError> {
        let mut p = Parser::new(text, options)?;
        merge_message_body(self, &mut p, None)
    }

    /// A new message read from `text`.
    fn from_text(text: &str) -> Result<Self, ParseError>
    where
        Self: Default + Sized,
    {
        Self::from_text_with(text, &ParseOptions::default())
    }

    /// A new message read from `text` as `options` say.
    fn from_text_with(text: &str, options: &ParseOptions<'_>) -> Result<Self, ParseError>
    where
        Self: Default + Sized,
    {
        let mut message = Self::default();
        message.merge_text_with(text, options)?;
        Ok(message)
    }
}

impl<M: TextFormat + ?Sized> TextFormat for Box<M> {
    fn print_text_fields(&self, p: &mut Printer<'_>) {
        (**self).print_text_fields(p);
    }

    fn merge_text_field(&mut self, name: &str, p: &mut Parser<'_>) -> Result<(), ParseError> {
        (**self).merge_text_field(name, p)
    }

    fn merge_text_type_url(&mut self, url: &str, p: &mut Parser<'_>) -> Result<(), ParseError> {
        (**self).merge_text_type_url(url, p)
    }
}

/// Reads fields into `message` up to the symbol `close` (consumed), or to the end of the text.
fn merge_message_body<M: TextFormat + ?Sized>(
    message: &mut M,
    p: &mut Parser<'_>,
    close: Option<char>,
) -> Result<(), ParseError> {
    while let Some(name) = p.next_field_name(close)? {
        match name {
            FieldName::Plain(token) => message.merge_text_field(token.text, p)?,
            FieldName::TypeUrl(url) => message.merge_text_type_url(&url, p)?,
        }
        p.end_field()?;
    }
    Ok(())
}
