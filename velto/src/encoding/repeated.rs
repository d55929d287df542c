//! What the repeated codecs of messages and groups share: each occurrence becomes a new
//! element; and the sizing of a repeated field's vector from the occurrences ahead.

use ::bytes::Buf;
use alloc::vec::Vec;

use super::occurrences::occurrences_ahead;
use super::DecodeContext;
use crate::DecodeError;

/// Makes room in an empty `values` for the occurrences of repeated length-delimited field `tag`
/// (messages, strings, bytes) that the rest of the message in `buf` holds, read just after the
/// first one's key, so that the vector is sized once rather than grown and copied as values
/// arrive.
#[doc(hidden)]
#[inline]
pub fn reserve_run<T>(tag: u32, values: &mut Vec<T>, buf: &impl Buf, ctx: DecodeContext) {
    if values.is_empty() {
        if let Some(count) = occurrences_ahead::<T>(tag, buf, ctx) {
            make_room(values, count);
        }
    }
}

/// Makes room in `values` for `additional` more elements. A vector that has no allocation yet,
/// as every repeated and `bytes` field of a new message, takes one of exactly that size:
/// allocating it costs fewer instructions than growing through `reserve`, and leaves no slack. Kept out of
/// line: inlined into the readers of packed runs, it cost their loops more per value than the
/// call costs per run.
#[inline(never)]
pub(crate) fn make_room<T>(values: &mut Vec<T>, additional: usize) {
    if values.capacity() == 0 {
        *values = Vec::with_capacity(additional);
    } else {
        values.reserve(additional);
    }
}

/// Appends a default element to `values` and merges one occurrence into it where it lies, so
/// that a large message is not moved after decoding; on an error the element is removed again.
/// Called once the occurrence's key and length prefix have been checked, so that no element is
/// made for a field that the input does not hold.
#[inline]
pub(crate) fn merge_new_element<T: Default>(
    values: &mut Vec<T>,
    merge: impl FnOnce(&mut T) -> Result<(), DecodeError>,
) -> Result<(), DecodeError> {
    let index = values.len();
    // `resize_with` builds the element where it lies; `push` would build it on the stack and
    // copy it, which costs a call to copy a large message.
    values.resize_with(index + 1, T::default);
    let result = merge(&mut values[index]);
    if result.is_err() {
        values.pop();
    }
    result
}
