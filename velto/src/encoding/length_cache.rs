//! The lengths that an encoding measures once and writes later: those of nested messages and of
//! packed varint runs.
//!
//! A nested message and a packed run are written after their length, so writing them needs that
//! length first. Asking each nested message for it while writing would walk every subtree once
//! more for each level that encloses it, and encoding would cost more the deeper the messages
//! nest; a packed varint run would be measured twice.
//!
//! So [`Message::encode`](crate::Message::encode) and its siblings measure the message into a
//! [`LengthRecord`], which keeps every such length in the order in which measuring meets them,
//! and then write it with a [`LengthCursor`] over the record, which hands the lengths back in
//! the same order, because writing visits the same fields in the same order. The record is
//! passed down through the hidden methods [`Message::encoded_len_in`] and
//! [`Message::encode_raw_in`], so that nothing lives beyond one encoding.
//!
//! A message type that keeps the provided hidden methods records nothing and takes nothing back:
//! it measures and writes through its own `encoded_len` and `encode_raw`, and its nested
//! messages are measured afresh, so mixing it with derived messages keeps the order intact.
//! [`Unrecorded`] and [`Fresh`] stand in for the record and the cursor where a message is
//! measured or written on its own.

use alloc::vec::Vec;

use crate::Message;

/// Where measuring puts the lengths that writing will need again.
pub trait LengthSink {
    /// The length of nested message `msg`, kept for writing it.
    fn nested<M: Message + ?Sized>(&mut self, msg: &M) -> usize;

    /// Keeps the byte length of a packed run, which writing needs for its prefix.
    fn run(&mut self, len: usize);
}

/// Where writing takes the lengths that measuring kept.
pub trait LengthSource {
    /// The length of nested message `msg`.
    fn nested<M: Message + ?Sized>(&mut self, msg: &M) -> usize;

    /// The byte length of the next packed run; `measure` measures it where none was kept.
    fn run(&mut self, measure: impl FnOnce() -> usize) -> usize;
}

/// Measuring that keeps nothing: [`Message::encoded_len`](crate::Message::encoded_len) on its
/// own.
pub struct Unrecorded;

impl LengthSink for Unrecorded {
    #[inline]
    fn nested<M: Message + ?Sized>(&mut self, msg: &M) -> usize {
        msg.encoded_len_in(self)
    }

    #[inline]
    fn run(&mut self, _len: usize) {}
}

/// Writing without a record: every length is measured where it is needed, as
/// [`Message::encode_raw`](crate::Message::encode_raw) on its own does.
pub struct Fresh;

impl LengthSource for Fresh {
    #[inline]
    fn nested<M: Message + ?Sized>(&mut self, msg: &M) -> usize {
        msg.encoded_len()
    }

    #[inline]
    fn run(&mut self, measure: impl FnOnce() -> usize) -> usize {
        measure()
    }
}

/// The number of lengths kept inline, before the record needs the heap: enough for most
/// messages, so that encoding them allocates nothing.
const INLINE: usize = 16;

/// The capacity of the heap part when it is first needed.
const FIRST_SPILL: usize = 64;

/// The lengths of one measuring, in the order in which it met them.
pub struct LengthRecord {
    first: [usize; INLINE],
    rest: Vec<usize>,
    count: usize,
}

impl LengthRecord {
    /// An empty record.
    #[inline]
    pub fn new() -> LengthRecord {
        LengthRecord {
            first: [0; INLINE],
            rest: Vec::new(),
            count: 0,
        }
    }

    /// A cursor that hands the lengths back from the first.
    #[inline]
    pub fn cursor(&self) -> LengthCursor<'_> {
        LengthCursor {
            record: self,
            next: 0,
        }
    }

    /// Appends a length yet to be known and answers its index: a nested message's length
    /// comes before those of the messages inside it, which are measured first.
    #[inline]
    fn reserve(&mut self) -> usize {
        let index = self.count;
        if index >= INLINE {
            if self.rest.len() == self.rest.capacity() {
                self.grow();
            }
            self.rest.push(0);
        }
        self.count = index + 1;
        index
    }

    /// Makes room in the heap part for more lengths: `FIRST_SPILL` at first, then twice as
    /// many as it holds.
    #[cold]
    fn grow(&mut self) {
        self.rest.reserve(self.rest.len().max(FIRST_SPILL));
    }

    /// Sets the length at `index`, which [`reserve`](Self::reserve) answered.
    #[inline]
    fn fill(&mut self, index: usize, len: usize) {
        if let Some(slot) = self.first.get_mut(index) {
            *slot = len;
        } else if let Some(slot) = self.rest.get_mut(index - INLINE) {
            *slot = len;
        }
    }

    /// The length at `index`, if there is one.
    #[inline]
    fn get(&self, index: usize) -> Option<usize> {
        // Past the inline lengths, the heap part holds exactly the rest: its own bound is the
        // record's.
        if index < INLINE {
            (index < self.count).then(|| self.first[index])
        } else {
            self.rest.get(index - INLINE).copied()
        }
    }
}

impl Default for LengthRecord {
    fn default() -> Self {
        LengthRecord::new()
    }
}

impl LengthSink for LengthRecord {
    #[inline]
    fn nested<M: Message + ?Sized>(&mut self, msg: &M) -> usize {
        let index = self.reserve();
        let len = msg.encoded_len_in(self);
        self.fill(index, len);
        len
    }

    #[inline]
    fn run(&mut self, len: usize) {
        let index = self.reserve();
        self.fill(index, len);
    }
}

/// The lengths of a [`LengthRecord`], handed back in order while writing. Past the record's
/// end, a length is measured afresh.
pub struct LengthCursor<'a> {
    record: &'a LengthRecord,
    next: usize,
}

impl LengthCursor<'_> {
    #[inline]
    fn take(&mut self) -> Option<usize> {
        let len = self.record.get(self.next)?;
        self.next += 1;
        Some(len)
    }
}

impl LengthSource for LengthCursor<'_> {
    #[inline]
    fn nested<M: Message + ?Sized>(&mut self, msg: &M) -> usize {
        self.take().unwrap_or_else(|| msg.encoded_len())
    }

    #[inline]
    fn run(&mut self, measure: impl FnOnce() -> usize) -> usize {
        self.take().unwrap_or_else(measure)
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn lengths_come_back_in_the_order_kept_inline_and_beyond() {
        let mut record = LengthRecord::new();
        let reserved: Vec<usize> = (0..3 * INLINE).map(|_| record.reserve()).collect();
        for &index in reserved.iter().rev() {
            record.fill(index, 1000 + index);
        }
        record.run(7);
        let mut cursor = record.cursor();
        for index in 0..3 * INLINE {
            assert_eq!(cursor.take(), Some(1000 + index));
        }
        assert_eq!(cursor.run(|| 99), 7);
        assert_eq!(cursor.run(|| 99), 99, "past the end, measured afresh");

        let mut short = LengthRecord::new();
        short.run(5);
        let mut cursor = short.cursor();
        assert_eq!(cursor.run(|| 99), 5);
        assert_eq!(cursor.run(|| 99), 99, "past the end of the inline lengths");
    }
}
