//! The decoding of a closed enumeration field in a message that keeps its unknown fields.
//!
//! A closed enumeration (every proto2 enumeration, and an editions one of `enum_type =
//! CLOSED`) holds only the numbers that it names. A number that it does not name is not stored
//! in the field: it is kept among the message's unknown fields as a varint field of the
//! field's tag, and written again after the known fields when the message is encoded. A
//! packed run is split: the named numbers go to the field, each other one to the unknown
//! fields on its own. The derive calls these functions for a field or oneof member marked
//! `closed`, with the enumeration's `is_valid`; encoding, the length and clearing are those of
//! `int32`.

use ::bytes::Buf;
use alloc::vec::Vec;

use super::wire_type::WireType;
use super::{int32, DecodeContext};
use crate::{DecodeError, UnknownFields};

/// The storage of one closed enumeration value: a plain or required field (`i32`), an optional
/// field or the number a oneof member is read into (`Option<i32>`).
pub trait ClosedSlot {
    /// Stores `number`, which the enumeration names.
    fn store(&mut self, number: i32);
}

impl ClosedSlot for i32 {
    fn store(&mut self, number: i32) {
        *self = number;
    }
}

impl ClosedSlot for Option<i32> {
    fn store(&mut self, number: i32) {
        *self = Some(number);
    }
}

/// Reads one occurrence of the singular field `tag` into `value`, or into `unknown` when
/// `is_valid` refuses its number, which leaves `value` as it was.
pub fn merge(
    tag: u32,
    wire_type: WireType,
    value: &mut impl ClosedSlot,
    is_valid: fn(i32) -> bool,
    unknown: &mut UnknownFields,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    let mut number = 0;
    int32::merge(wire_type, &mut number, buf, ctx)?;
    keep(tag, number, is_valid, unknown, |number| value.store(number));
    Ok(())
}

/// Reads one occurrence of the repeated field `tag`, a single number or a packed run: each
/// number that `is_valid` accepts is appended to `values`, each other one kept in `unknown`,
/// in the order of the input.
pub fn merge_repeated(
    tag: u32,
    wire_type: WireType,
    values: &mut Vec<i32>,
    is_valid: fn(i32) -> bool,
    unknown: &mut UnknownFields,
    buf: &mut impl Buf,
    ctx: DecodeContext,
) -> Result<(), DecodeError> {
    let mut numbers = Vec::new();
    int32::merge_repeated(wire_type, &mut numbers, buf, ctx)?;
    for number in numbers {
        keep(tag, number, is_valid, unknown, |number| values.push(number));
    }
    Ok(())
}

/// Stores `number` when `is_valid` accepts it; else keeps it as the unknown varint field
/// `tag`, a negative number sign-extended to ten bytes as `int32` writes it.
fn keep(
    tag: u32,
    number: i32,
    is_valid: fn(i32) -> bool,
    unknown: &mut UnknownFields,
    store: impl FnOnce(i32),
) {
    if is_valid(number) {
        store(number);
    } else {
        unknown.push_varint(tag, i64::from(number) as u64);
    }
}
