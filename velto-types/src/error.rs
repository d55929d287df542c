//! Why a conversion of a well-known type failed.

use core::fmt;

use alloc::string::String;

/// Why a conversion failed. No conversion of this crate panics; each answers this instead.
#[derive(Clone, Debug, PartialEq, Eq)]
#[non_exhaustive]
pub enum Error {
    /// A timestamp outside `0001-01-01T00:00:00Z` to `9999-12-31T23:59:59.999999999Z`, or
    /// one that the target type cannot hold.
    TimestampOutOfRange,
    /// A duration that the target type cannot hold: a negative one for
    /// `core::time::Duration`, or one beyond the seconds an `i64` holds.
    DurationOutOfRange,
    /// Text that is no RFC 3339 date-time (`2024-02-29T12:00:00.5+01:00`).
    InvalidTimestamp,
    /// Text that is no duration in the JSON form (`1.5s`, `-0.000000001s`).
    InvalidDuration,
    /// A field mask path that the JSON form cannot carry: a `snake_case` path that does not
    /// come back unchanged from its `lowerCamelCase` form (`foo_3_bar`, `fooBar`), or a
    /// `lowerCamelCase` path with an underscore or no name between two separators.
    InvalidFieldMaskPath(String),
    /// An `Any` whose type URL names another message than the one asked for.
    TypeMismatch {
        /// The type URL of the message asked for.
        expected: String,
        /// The `Any`'s type URL.
        found: String,
    },
    /// An `Any` whose value does not decode as the message its type URL names.
    Decode(velto::DecodeError),
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Error::TimestampOutOfRange => f.write_str("timestamp out of range"),
            Error::DurationOutOfRange => f.write_str("duration out of range"),
            Error::InvalidTimestamp => f.write_str("invalid RFC 3339 timestamp"),
            Error::InvalidDuration => f.write_str("invalid duration: expected seconds and `s`"),
            Error::InvalidFieldMaskPath(path) => {
                write!(f, "field mask path {path:?} has no JSON form")
            }
            Error::TypeMismatch { expected, found } => {
                write!(f, "the Any holds {found}, not {expected}")
            }
            Error::Decode(error) => write!(f, "the Any's value does not decode: {error}"),
        }
    }
}

#[cfg(feature = "std")]
impl std::error::Error for Error {}
