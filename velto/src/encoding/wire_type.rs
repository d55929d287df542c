//! The six wire types that tell a decoder how a field's value is laid out.

use alloc::format;

use crate::DecodeError;

/// How a field's value is laid out on the wire; the low three bits of every field key.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub enum WireType {
    /// A varint: `int32`, `int64`, `uint32`, `uint64`, `sint32`, `sint64`, `bool`, enumerations.
    Varint = 0,
    /// Eight little-endian bytes: `fixed64`, `sfixed64`, `double`.
    SixtyFourBit = 1,
    /// A varint length followed by that many bytes: strings, bytes, messages, packed fields.
    LengthDelimited = 2,
    /// Opens a group; the group's fields follow until the matching [`WireType::EndGroup`].
    StartGroup = 3,
    /// Closes the group opened by the [`WireType::StartGroup`] of the same field number.
    EndGroup = 4,
    /// Four little-endian bytes: `fixed32`, `sfixed32`, `float`.
    ThirtyTwoBit = 5,
}

impl TryFrom<u32> for WireType {
    type Error = DecodeError;

    /// Reads the wire type from the low three bits of a key; 6 and 7 are not wire types.
    #[inline]
    fn try_from(value: u32) -> Result<Self, DecodeError> {
        match value {
            0 => Ok(WireType::Varint),
            1 => Ok(WireType::SixtyFourBit),
            2 => Ok(WireType::LengthDelimited),
            3 => Ok(WireType::StartGroup),
            4 => Ok(WireType::EndGroup),
            5 => Ok(WireType::ThirtyTwoBit),
            _ => Err(invalid_wire_type_value(value)),
        }
    }
}

#[cold]
fn invalid_wire_type_value(value: u32) -> DecodeError {
    DecodeError::new(format!("invalid wire type value: {value}"))
}

/// Fails unless a field arrived with the wire type that its declared type uses.
#[inline]
pub fn check_wire_type(expected: WireType, actual: WireType) -> Result<(), DecodeError> {
    if expected == actual {
        Ok(())
    } else {
        Err(wrong_wire_type(expected, actual))
    }
}

#[cold]
fn wrong_wire_type(expected: WireType, actual: WireType) -> DecodeError {
    DecodeError::new(format!(
        "invalid wire type: {actual:?} (expected {expected:?})"
    ))
}
