//! The error of a text that does not parse into a message.

use alloc::string::String;
use core::fmt;

/// Why a text could not be parsed into a message, and where: the line and the column, both
/// counted from 1, of the token at which parsing stopped.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct ParseError {
    line: u32,
    column: u32,
    message: String,
}

impl ParseError {
    /// An error at `line` and `column` (both from 1) with the description `message`.
    pub fn new(line: u32, column: u32, message: impl Into<String>) -> Self {
        ParseError {
            line,
            column,
            message: message.into(),
        }
    }

    /// The line of the token at which parsing stopped, from 1.
    pub fn line(&self) -> u32 {
        self.line
    }

    /// The column of that token within its line, from 1, counting characters.
    pub fn column(&self) -> u32 {
        self.column
    }

    /// What was wrong, without the position.
    pub fn message(&self) -> &str {
        &self.message
    }
}

/// `LINE:COLUMN: MESSAGE`, as protoc reports errors in text.
impl fmt::Display for ParseError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{}:{}: {}", self.line, self.column, self.message)
    }
}

#[cfg(feature = "std")]
impl std::error::Error for ParseError {}
