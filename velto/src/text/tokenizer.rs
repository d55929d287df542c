//! Splits a text into the tokens of the text format: identifiers, integers, floats, quoted
//! strings and single-character symbols, skipping whitespace and `#` comments to the end of
//! the line. Every token knows the line and column where it starts.

use super::ParseError;

/// What a token is.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub(crate) enum Kind {
    /// `[A-Za-z_][A-Za-z0-9_]*`.
    Identifier,
    /// Decimal, `0x` hexadecimal or `0`-led octal digits.
    Integer,
    /// Digits with a `.`, an exponent or an `f` suffix.
    Float,
    /// A quoted string, quotes and escapes as written.
    String,
    /// Any other character.
    Symbol,
    /// The end of the text.
    End,
}

/// A token: its kind, its text as written, and where it starts.
#[derive(Clone, Copy, Debug)]
pub(crate) struct Token<'a> {
    pub kind: Kind,
    pub text: &'a str,
    pub line: u32,
    pub column: u32,
}

impl Token<'_> {
    /// Whether the token is the symbol `symbol`.
    pub fn is_symbol(&self, symbol: char) -> bool {
        self.kind == Kind::Symbol
            && self.text.len() == symbol.len_utf8()
            && self.text.starts_with(symbol)
    }

    /// An error at the token.
    pub fn error(&self, message: impl Into<alloc::string::String>) -> ParseError {
        ParseError::new(self.line, self.column, message)
    }
}

/// The tokens of one text, read one at a time.
pub(crate) struct Tokenizer<'a> {
    text: &'a str,
    offset: usize,
    line: u32,
    column: u32,
}

fn is_letter(byte: u8) -> bool {
    byte.is_ascii_alphabetic() || byte == b'_'
}

impl<'a> Tokenizer<'a> {
    pub fn new(text: &'a str) -> Self {
        Tokenizer {
            text,
            offset: 0,
            line: 1,
            column: 1,
        }
    }

    fn peek_byte(&self, ahead: usize) -> Option<u8> {
        self.text.as_bytes().get(self.offset + ahead).copied()
    }

    /// Moves past one character, keeping the line and column.
    fn advance(&mut self) {
        let Some(c) = self.text[self.offset..].chars().next() else {
            return;
        };
        self.offset += c.len_utf8();
        if c == '\n' {
            self.line += 1;
            self.column = 1;
        } else {
            self.column += 1;
        }
    }

    fn advance_while(&mut self, test: impl Fn(u8) -> bool) {
        while self.peek_byte(0).is_some_and(&test) {
            self.advance();
        }
    }

    fn skip_blanks_and_comments(&mut self) {
        loop {
            match self.peek_byte(0) {
                Some(b' ' | b'\t' | b'\n' | b'\r' | b'\x0b' | b'\x0c') => self.advance(),
                Some(b'#') => self.advance_while(|b| b != b'\n'),
                _ => return,
            }
        }
    }

    /// The next token, or an error for text that no token starts with.
    pub fn next_token(&mut self) -> Result<Token<'a>, ParseError> {
        self.skip_blanks_and_comments();
        let (start, line, column) = (self.offset, self.line, self.column);
        let error = |message: &str| Err(ParseError::new(line, column, message));
        let kind = match self.peek_byte(0) {
            None => Kind::End,
            Some(b) if is_letter(b) => {
                self.advance_while(|b| is_letter(b) || b.is_ascii_digit());
                Kind::Identifier
            }
            Some(b) if b.is_ascii_digit() => self.number(false)?,
            Some(b'.') if self.peek_byte(1).is_some_and(|b| b.is_ascii_digit()) => {
                self.number(true)?
            }
            Some(quote @ (b'"' | b'\'')) => {
                self.advance();
                loop {
                    match self.peek_byte(0) {
                        None => return error("Unexpected end of string."),
                        Some(b'\n') => {
                            return error("String literals cannot cross line boundaries.")
                        }
                        Some(b'\\') => {
                            self.advance();
                            if self.peek_byte(0).is_some_and(|b| b != b'\n') {
                                self.advance();
                            }
                        }
                        Some(b) if b == quote => {
                            self.advance();
                            break;
                        }
                        Some(_) => self.advance(),
                    }
                }
                Kind::String
            }
            Some(b) if b < 0x20 || b == 0x7f => {
                return error("Invalid control characters encountered in text.")
            }
            Some(_) => {
                self.advance();
                Kind::Symbol
            }
        };
        Ok(Token {
            kind,
            text: &self.text[start..self.offset],
            line,
            column,
        })
    }

    /// A number from its first character (`.` when `leading_dot`): hexadecimal and octal
    /// integers, decimal integers and floats with a fraction, an exponent or an `f` suffix.
    fn number(&mut self, leading_dot: bool) -> Result<Kind, ParseError> {
        let (line, column) = (self.line, self.column);
        let mut float = leading_dot;
        if !leading_dot
            && self.peek_byte(0) == Some(b'0')
            && matches!(self.peek_byte(1), Some(b'x' | b'X'))
        {
            self.advance();
            self.advance();
            if !self.peek_byte(0).is_some_and(|b| b.is_ascii_hexdigit()) {
                return Err(ParseError::new(
                    line,
                    column,
                    "\"0x\" must be followed by hex digits.",
                ));
            }
            self.advance_while(|b| b.is_ascii_hexdigit());
        } else {
            let octal = !leading_dot && self.peek_byte(0) == Some(b'0');
            if leading_dot {
                self.advance();
            }
            self.advance_while(|b| b.is_ascii_digit());
            if !leading_dot && self.peek_byte(0) == Some(b'.') {
                float = true;
                self.advance();
                self.advance_while(|b| b.is_ascii_digit());
            }
            if matches!(self.peek_byte(0), Some(b'e' | b'E')) {
                float = true;
                self.advance();
                if matches!(self.peek_byte(0), Some(b'+' | b'-')) {
                    self.advance();
                }
                if !self.peek_byte(0).is_some_and(|b| b.is_ascii_digit()) {
                    return Err(ParseError::new(
                        line,
                        column,
                        "\"e\" must be followed by exponent.",
                    ));
                }
                self.advance_while(|b| b.is_ascii_digit());
            }
            if matches!(self.peek_byte(0), Some(b'f' | b'F')) {
                float = true;
                self.advance();
            }
            if octal
                && !float
                && self.text.as_bytes()[..self.offset]
                    .iter()
                    .rev()
                    .take_while(|b| b.is_ascii_digit())
                    .any(|&b| b > b'7')
            {
                return Err(ParseError::new(
                    line,
                    column,
                    "Numbers starting with leading zero must be in octal.",
                ));
            }
        }
        if self
            .peek_byte(0)
            .is_some_and(|b| is_letter(b) || b.is_ascii_digit() || b == b'.')
        {
            return Err(ParseError::new(
                line,
                column,
                "Need space between number and identifier.",
            ));
        }
        Ok(if float { Kind::Float } else { Kind::Integer })
    }
}
