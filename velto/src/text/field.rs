//! The functions through which generated code prints and parses one field, whatever its
//! kind: the kind's codec is the last argument.

use alloc::vec::Vec;

use super::codec::{separator, Codec};
use super::{ParseError, Parser, Printer};

/// Writes the field `name` holding `value`.
#[inline]
pub fn print<T, C: Codec<T>>(p: &mut Printer<'_>, name: &str, value: &T, codec: C) {
    codec.print_field(p, name, value);
}

/// Writes the field `name` once for each of `values`, in order.
#[inline]
pub fn print_repeated<T, C: Codec<T>>(p: &mut Printer<'_>, name: &str, values: &[T], codec: C) {
    for value in values {
        codec.print_field(p, name, value);
    }
}

/// Reads the separator and one value, after the field's name, into `value`; a message is
/// merged into the one held.
#[inline]
pub fn merge<T, C: Codec<T>>(
    p: &mut Parser<'_>,
    value: &mut T,
    codec: C,
) -> Result<(), ParseError> {
    separator(p, C::MESSAGE)?;
    codec.merge_value(p, value)
}

/// Reads the separator and one value or a list `[a, b]` of them, after the field's name, and
/// appends them to `values`.
pub fn merge_repeated<T: Default, C: Codec<T>>(
    p: &mut Parser<'_>,
    values: &mut Vec<T>,
    codec: C,
) -> Result<(), ParseError> {
    separator(p, C::MESSAGE)?;
    p.list(|p| {
        let mut value = T::default();
        codec.merge_value(p, &mut value)?;
        values.push(value);
        Ok(())
    })
}
