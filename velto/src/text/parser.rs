//! The parser that the generated `merge_text_field` functions and the value codecs read from:
//! one token of lookahead over the tokenizer, the recursion budget of nested messages, and the
//! readers of every kind of value.

use alloc::format;
use alloc::string::String;
use alloc::vec::Vec;

use super::tokenizer::{Kind, Token, Tokenizer};
use super::{unescape, ParseError, ParseOptions};
use crate::TypeRegistry;

/// The state of one parse: where it is in the text and how deep in nested messages.
///
/// Generated code receives it in `merge_text_field` and hands it to the codecs of
/// [`velto::text`](crate::text); it is not built by hand.
pub struct Parser<'a> {
    tokens: Tokenizer<'a>,
    current: Token<'a>,
    // The token before `current`, where an error about a value just read stands.
    last: Token<'a>,
    // The name of the field being read, for errors.
    field: &'a str,
    depth_left: u32,
    limit: u32,
    registry: Option<&'a TypeRegistry>,
}

/// What a field name token was: a plain name, or the bracketed type URL of an expanded `Any`.
pub(crate) enum FieldName<'a> {
    Plain(Token<'a>),
    TypeUrl(String),
}

impl<'a> Parser<'a> {
    pub(crate) fn new(text: &'a str, options: &ParseOptions<'a>) -> Result<Self, ParseError> {
        let mut tokens = Tokenizer::new(text);
        let current = tokens.next_token()?;
        Ok(Parser {
            tokens,
            current,
            last: current,
            field: "",
            depth_left: options.recursion_limit,
            limit: options.recursion_limit,
            registry: options.registry,
        })
    }

    /// The registry through which the expanded form of an `Any` is read, if the options gave
    /// one.
    pub(crate) fn registry(&self) -> Option<&'a TypeRegistry> {
        self.registry
    }

    fn bump(&mut self) -> Result<Token<'a>, ParseError> {
        let next = self.tokens.next_token()?;
        self.last = core::mem::replace(&mut self.current, next);
        Ok(self.last)
    }

    pub(crate) fn at_end(&self) -> bool {
        self.current.kind == Kind::End
    }

    /// Moves past the symbol `symbol` if it comes next.
    pub(crate) fn try_symbol(&mut self, symbol: char) -> Result<bool, ParseError> {
        if !self.current.is_symbol(symbol) {
            return Ok(false);
        }
        self.bump()?;
        Ok(true)
    }

    /// Moves past the symbol `symbol`, which must come next.
    pub(crate) fn expect_symbol(&mut self, symbol: char) -> Result<(), ParseError> {
        if self.try_symbol(symbol)? {
            return Ok(());
        }
        Err(self.unexpected(&format!("\"{symbol}\"")))
    }

    /// An error at the next token: `Expected WHAT, found "TOKEN".`
    fn unexpected(&self, what: &str) -> ParseError {
        let found = if self.at_end() {
            String::from("end of input")
        } else {
            format!("\"{}\"", self.current.text)
        };
        self.current
            .error(format!("Expected {what}, found {found}."))
    }

    /// The name of the next field, after the separators `;` or `,` that may end the one
    /// before; `None` at `close` (consumed) or, when `close` is `None`, at the end of the text.
    pub(crate) fn next_field_name(
        &mut self,
        close: Option<char>,
    ) -> Result<Option<FieldName<'a>>, ParseError> {
        match close {
            Some(symbol) if self.try_symbol(symbol)? => return Ok(None),
            None if self.at_end() => return Ok(None),
            _ => {}
        }
        if self.current.is_symbol('[') {
            self.bump()?;
            let mut url = String::new();
            while !self.current.is_symbol(']') {
                match self.current.kind {
                    Kind::Identifier | Kind::Symbol | Kind::Integer => {
                        url.push_str(self.bump()?.text)
                    }
                    _ => return Err(self.unexpected("\"]\"")),
                }
            }
            self.bump()?;
            return Ok(Some(FieldName::TypeUrl(url)));
        }
        if self.current.kind != Kind::Identifier {
            return Err(match close {
                Some(symbol) if self.at_end() => self.unexpected(&format!("\"{symbol}\"")),
                _ => self.unexpected("identifier"),
            });
        }
        let name = self.bump()?;
        self.field = name.text;
        Ok(Some(FieldName::Plain(name)))
    }

    /// An error at the token just read.
    pub(crate) fn error_before(&self, message: impl Into<String>) -> ParseError {
        self.last.error(message)
    }

    /// The name of the field being read.
    pub(crate) fn field_name(&self) -> &'a str {
        self.field
    }

    /// `Message type "MESSAGE" has no field named "NAME".`, at the name just read: what a
    /// message answers for a name that none of its fields has.
    #[doc(hidden)]
    pub fn no_field(&self, message: &str, name: &str) -> ParseError {
        self.last.error(format!(
            "Message type \"{message}\" has no field named \"{name}\"."
        ))
    }

    /// Moves past a `;` or `,` that ends a field.
    pub(crate) fn end_field(&mut self) -> Result<(), ParseError> {
        if !self.try_symbol(';')? {
            self.try_symbol(',')?;
        }
        Ok(())
    }

    /// The `:` between a field's name and a scalar value.
    #[doc(hidden)]
    pub fn expect_colon(&mut self) -> Result<(), ParseError> {
        self.expect_symbol(':')
    }

    /// The `{` or `<` that opens a message value; answers the matching closing symbol and
    /// takes one level of the recursion budget.
    pub(crate) fn open_message(&mut self) -> Result<char, ParseError> {
        let close = if self.try_symbol('{')? {
            '}'
        } else if self.try_symbol('<')? {
            '>'
        } else {
            return Err(self.unexpected("\"{\""));
        };
        if self.depth_left == 0 {
            return Err(self.error_before(format!(
                "Message is too deep, the parser exceeded the configured recursion limit of {}.",
                self.limit
            )));
        }
        self.depth_left -= 1;
        Ok(close)
    }

    /// Gives back the level that `open_message` took.
    pub(crate) fn close_message(&mut self) {
        self.depth_left += 1;
    }

    /// Reads `[a, b, ...]` (an empty list allowed) or a single value, calling `element` for
    /// each.
    pub(crate) fn list(
        &mut self,
        mut element: impl FnMut(&mut Self) -> Result<(), ParseError>,
    ) -> Result<(), ParseError> {
        if !self.try_symbol('[')? {
            return element(self);
        }
        if self.try_symbol(']')? {
            return Ok(());
        }
        loop {
            element(self)?;
            if self.try_symbol(']')? {
                return Ok(());
            }
            if !self.try_symbol(',')? {
                return Err(self.unexpected("\",\" or \"]\""));
            }
        }
    }

    /// An identifier.
    pub(crate) fn identifier(&mut self) -> Result<Token<'a>, ParseError> {
        if self.current.kind != Kind::Identifier {
            return Err(self.unexpected("identifier"));
        }
        self.bump()
    }

    /// Whether a `-` comes next, moving past it.
    fn minus(&mut self) -> Result<bool, ParseError> {
        self.try_symbol('-')
    }

    /// An integer with an optional `-`: its magnitude and sign. `what` names the field's type
    /// in errors.
    pub(crate) fn integer(&mut self, what: &str) -> Result<(bool, u64), ParseError> {
        let negative = self.minus()?;
        if self.current.kind != Kind::Integer {
            return Err(self.unexpected(&format!("integer for {what}")));
        }
        let token = self.bump()?;
        let magnitude = integer_value(token.text)
            .ok_or_else(|| token.error(format!("Integer out of range ({})", token.text)))?;
        Ok((negative, magnitude))
    }

    /// A number for a `double` or `float` field: a float, an integer, or `inf`, `infinity` or
    /// `nan` in any case, each with an optional `-`.
    pub(crate) fn float(&mut self) -> Result<f64, ParseError> {
        let negative = self.minus()?;
        let token = self.current;
        let value = match token.kind {
            Kind::Float => float_value(token.text),
            // Decimal digits only: protobuf reads no hexadecimal or octal number into a float.
            Kind::Integer if !token.text.starts_with('0') || token.text == "0" => {
                integer_value(token.text)
                    .map(|v| v as f64)
                    .or_else(|| float_value(token.text))
            }
            Kind::Identifier => special_float(token.text),
            _ => None,
        };
        let Some(value) = value else {
            return Err(self.unexpected("a number"));
        };
        self.bump()?;
        Ok(if negative { -value } else { value })
    }

    /// The bytes of one or more adjacent quoted strings, escapes resolved.
    pub(crate) fn string_bytes(&mut self) -> Result<Vec<u8>, ParseError> {
        if self.current.kind != Kind::String {
            return Err(self.unexpected("string"));
        }
        let mut bytes = Vec::new();
        while self.current.kind == Kind::String {
            let token = self.bump()?;
            let inner = &token.text[1..token.text.len() - 1];
            unescape::append(inner, &mut bytes).map_err(|message| token.error(message))?;
        }
        Ok(bytes)
    }

    /// Reads and drops the value of the field whose name was just read: a scalar after `:`, a
    /// message (its `:` optional), or a list of either. A message that keeps no field by such a
    /// name, a reserved one, reads it so.
    #[doc(hidden)]
    pub fn skip_value(&mut self) -> Result<(), ParseError> {
        let colon = self.try_symbol(':')?;
        let opens_message = self.current.is_symbol('{') || self.current.is_symbol('<');
        if !colon && !opens_message && !self.current.is_symbol('[') {
            return Err(self.unexpected("\":\""));
        }
        self.list(Self::skip_one)
    }

    /// Reads and drops one value: a message with everything in it, or a scalar.
    fn skip_one(&mut self) -> Result<(), ParseError> {
        if !(self.current.is_symbol('{') || self.current.is_symbol('<')) {
            return self.skip_scalar();
        }
        let close = self.open_message()?;
        while self.next_field_name(Some(close))?.is_some() {
            self.skip_value()?;
            self.end_field()?;
        }
        self.close_message();
        Ok(())
    }

    fn skip_scalar(&mut self) -> Result<(), ParseError> {
        if self.current.kind == Kind::String {
            return self.string_bytes().map(drop);
        }
        let negative = self.minus()?;
        match self.current.kind {
            Kind::Integer | Kind::Float | Kind::Identifier => self.bump().map(drop),
            _ if negative => Err(self.unexpected("a number")),
            _ => Err(self.unexpected("a value")),
        }
    }

    /// Whether the next token is an identifier.
    pub(crate) fn at_identifier(&self) -> bool {
        self.current.kind == Kind::Identifier
    }
}

/// The value of an integer token: hexadecimal after `0x`, octal after a leading `0`, else
/// decimal; `None` past `u64::MAX`.
fn integer_value(text: &str) -> Option<u64> {
    if let Some(hex) = text.strip_prefix("0x").or_else(|| text.strip_prefix("0X")) {
        return u64::from_str_radix(hex, 16).ok();
    }
    if text.len() > 1 && text.starts_with('0') {
        return u64::from_str_radix(&text[1..], 8).ok();
    }
    text.parse().ok()
}

/// The value of a float token, its `f` suffix dropped.
fn float_value(text: &str) -> Option<f64> {
    text.trim_end_matches(['f', 'F']).parse().ok()
}

fn special_float(text: &str) -> Option<f64> {
    if text.eq_ignore_ascii_case("inf") || text.eq_ignore_ascii_case("infinity") {
        Some(f64::INFINITY)
    } else if text.eq_ignore_ascii_case("nan") {
        Some(f64::NAN)
    } else {
        None
    }
}
