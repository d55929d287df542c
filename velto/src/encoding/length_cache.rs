//! The lengths of nested messages, measured a bounded number of times per encoding.
//!
//! A nested message is written after its length, so writing it needs that length first. Asking
//! each nested message for it while writing would walk every subtree once more for each level
//! that encloses it, and encoding would cost more the deeper the messages nest.
//!
//! So while [`Message::encode`](crate::Message::encode) and its siblings measure the outer
//! message, the length of every message nested two or more levels deep is recorded, in the order
//! in which the measuring meets them, which is the order in which the writing meets them again,
//! and the writing takes those lengths back from the record. The messages directly inside the
//! outer one are measured once more when they are written (that costs one more walk of the tree
//! at most, and spares the record for shallow messages, where it would cost more than it saves).
//!
//! Each entry carries the message's address and type, and the writing takes a length only when
//! the next entry names the very message that it writes; any other message (a hand-written impl
//! that visits its fields in another order, a message written on its own) is measured afresh. So
//! the record saves work but never changes what is written. It lives in thread-locals (with
//! `std`); without `std` every nested length is measured afresh.

use crate::Message;

/// The scope of one top-level encoding: nested lengths are recorded until [`Session::write`],
/// then handed back, and forgotten when the session ends.
pub(crate) struct Session {
    #[cfg(feature = "std")]
    owner: bool,
}

#[cfg(feature = "std")]
mod record;

impl Session {
    /// Starts recording, unless an encoding on this thread already does: then the inner one
    /// neither records nor forgets.
    #[inline]
    pub(crate) fn begin() -> Session {
        #[cfg(feature = "std")]
        {
            let owner = record::state().phase == record::Phase::Idle;
            if owner {
                record::set_state(record::Phase::Measuring, 0);
            }
            Session { owner }
        }
        #[cfg(not(feature = "std"))]
        Session {}
    }

    /// Ends the measuring: from now on the recorded lengths are handed back in order.
    #[inline]
    pub(crate) fn write(&self) {
        #[cfg(feature = "std")]
        if self.owner {
            record::set_state(record::Phase::Writing, 0);
            record::rewind();
        }
    }
}

#[cfg(feature = "std")]
impl Drop for Session {
    #[inline]
    fn drop(&mut self) {
        if self.owner {
            record::set_state(record::Phase::Idle, 0);
            record::forget();
        }
    }
}

/// Whether a message directly inside the outer one is worth recording: one that takes longer to
/// measure again than its entry costs to record and take back. The size of its type stands for
/// the number of its fields, which is what measuring walks; both phases ask the same question of
/// the same type, so a message not recorded is not looked for either.
#[cfg(feature = "std")]
#[inline(always)]
fn worth_recording_at_top<M: Message>() -> bool {
    core::mem::size_of::<M>() >= MIN_RECORDED_TOP_SIZE
}

/// The size of the smallest message type recorded directly inside the outer message.
#[cfg(feature = "std")]
const MIN_RECORDED_TOP_SIZE: usize = 128;

/// The length of nested message `msg`, recorded while a session measures it two or more levels
/// deep, or directly inside the outer message when its type is large.
#[inline]
pub(crate) fn measure<M: Message>(msg: &M) -> usize {
    #[cfg(feature = "std")]
    {
        let state = record::state();
        if state.phase == record::Phase::Measuring {
            if state.depth == 0 && !worth_recording_at_top::<M>() {
                return record::below(state, || msg.encoded_len());
            }
            return measure_and_record(state, msg);
        }
    }
    msg.encoded_len()
}

#[cfg(feature = "std")]
fn measure_and_record<M: Message>(state: record::State, msg: &M) -> usize {
    let (address, type_name) = record::identity(msg);
    let index = record::push(address, type_name);
    let len = record::below(state, || msg.encoded_len());
    if let Some(index) = index {
        record::fill(index, len);
    }
    len
}

/// The length of nested message `msg` for writing it: the recorded one when the record's next
/// entry is this message, else measured afresh.
#[inline]
pub(crate) fn recall<M: Message>(msg: &M) -> usize {
    #[cfg(feature = "std")]
    {
        let state = record::state();
        if state.phase == record::Phase::Writing
            && (state.depth > 0 || worth_recording_at_top::<M>())
        {
            let (address, type_name) = record::identity(msg);
            if let Some(len) = record::take(address, type_name) {
                return len;
            }
        }
    }
    msg.encoded_len()
}

/// Writes nested message `msg` with `write`, one level deeper.
#[inline]
pub(crate) fn write_nested<M: Message>(msg: &M, write: impl FnOnce(&M)) {
    #[cfg(feature = "std")]
    {
        let state = record::state();
        if state.phase == record::Phase::Writing {
            return record::below(state, || write(msg));
        }
    }
    write(msg);
}
