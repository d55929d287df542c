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
mod record {
    use alloc::vec::Vec;
    use core::cell::{Cell, RefCell};

    use crate::Message;

    #[derive(Clone, Copy, PartialEq, Eq)]
    pub(super) enum Phase {
        Idle,
        Measuring,
        Writing,
    }

    /// Where the thread's encoding is: its phase, and how many nested messages enclose the one
    /// being measured or written.
    #[derive(Clone, Copy)]
    pub(super) struct State {
        pub(super) phase: Phase,
        pub(super) depth: usize,
    }

    /// One nested message: its address, its type's name and its length.
    pub(super) struct Entry {
        pub(super) address: usize,
        pub(super) type_name: &'static str,
        pub(super) len: usize,
    }

    const IDLE: State = State {
        phase: Phase::Idle,
        depth: 0,
    };

    std::thread_local! {
        // The state and the cursor have no destructor, so that reaching them costs a load or a
        // store; the entries are only reached for messages nested two or more levels deep.
        static STATE: Cell<State> = const { Cell::new(IDLE) };
        static CURSOR: Cell<usize> = const { Cell::new(0) };
        // Whether the entries hold anything, so that ending a session without them is cheap.
        static RECORDED: Cell<bool> = const { Cell::new(false) };
        static ENTRIES: RefCell<Vec<Entry>> = const { RefCell::new(Vec::new()) };
    }

    // While the thread's locals are torn down, the state reads as idle and nothing is recorded.

    #[inline]
    pub(super) fn state() -> State {
        STATE.try_with(Cell::get).unwrap_or(IDLE)
    }

    #[inline]
    pub(super) fn set_state(phase: Phase, depth: usize) {
        let _ = STATE.try_with(|cell| cell.set(State { phase, depth }));
    }

    /// Runs `f` one nesting level below `state`.
    #[inline]
    pub(super) fn below<T>(state: State, f: impl FnOnce() -> T) -> T {
        set_state(state.phase, state.depth + 1);
        let result = f();
        set_state(state.phase, state.depth);
        result
    }

    /// What tells a message apart from every other one alive while it is encoded: its address,
    /// shared only with the messages that it holds at its start, and its type's name, which
    /// tells those apart. (The name and not the length function's address: a function inlined
    /// into several codegen units has an address in each.)
    #[inline]
    pub(super) fn identity<M: Message>(msg: &M) -> (usize, &'static str) {
        (msg as *const M as usize, core::any::type_name::<M>())
    }

    /// Runs `f` on the entries; `None` where they cannot be reached.
    #[inline]
    pub(super) fn with_entries<T>(f: impl FnOnce(&mut Vec<Entry>) -> T) -> Option<T> {
        ENTRIES
            .try_with(|entries| {
                entries
                    .try_borrow_mut()
                    .ok()
                    .map(|mut entries| f(&mut entries))
            })
            .ok()
            .flatten()
    }

    #[inline]
    fn cursor() -> usize {
        CURSOR.try_with(Cell::get).unwrap_or(0)
    }

    #[inline]
    pub(super) fn set_cursor(cursor: usize) {
        let _ = CURSOR.try_with(|cell| cell.set(cursor));
    }

    /// Appends an entry for a message whose length is yet to be measured; answers its index.
    #[inline]
    pub(super) fn push(address: usize, type_name: &'static str) -> Option<usize> {
        let _ = RECORDED.try_with(|cell| cell.set(true));
        with_entries(|entries| {
            entries.push(Entry {
                address,
                type_name,
                len: 0,
            });
            entries.len() - 1
        })
    }

    /// Forgets every entry.
    #[inline]
    pub(super) fn forget() {
        if RECORDED.try_with(Cell::get).unwrap_or(false) {
            let _ = RECORDED.try_with(|cell| cell.set(false));
            with_entries(Vec::clear);
        }
    }

    /// The length of the entry under the cursor if it is the message `(address, type_name)`,
    /// moving the cursor past it.
    #[inline]
    pub(super) fn take(address: usize, type_name: &'static str) -> Option<usize> {
        let cursor = cursor();
        let len = with_entries(|entries| {
            let entry = entries.get(cursor)?;
            let same_type =
                core::ptr::eq(entry.type_name, type_name) || entry.type_name == type_name;
            (entry.address == address && same_type).then_some(entry.len)
        })??;
        set_cursor(cursor + 1);
        Some(len)
    }
}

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
            record::set_cursor(0);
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

/// The length of nested message `msg`, recorded while a session measures it two or more levels
/// deep.
#[inline]
pub(crate) fn measure<M: Message>(msg: &M) -> usize {
    #[cfg(feature = "std")]
    {
        let state = record::state();
        if state.phase == record::Phase::Measuring {
            if state.depth == 0 {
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
    let slot = record::push(address, type_name);
    let len = record::below(state, || msg.encoded_len());
    if let Some(slot) = slot {
        record::with_entries(|entries| entries[slot].len = len);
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
        if state.phase == record::Phase::Writing && state.depth > 0 {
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
