//! The thread's record of nested lengths: where its encoding is, and one entry per recorded
//! message, in the order in which the measuring met them.
//!
//! The first entries live in fixed slots and the counters beside them, none of which has a
//! destructor, so that recording or taking back a length costs a few loads and stores; only a
//! tree with more recorded messages than slots reaches the vector behind them.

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
#[derive(Clone, Copy)]
struct Entry {
    address: usize,
    type_name: &'static str,
    len: usize,
}

impl Entry {
    const EMPTY: Entry = Entry {
        address: 0,
        type_name: "",
        len: 0,
    };

    /// The length, if the entry is the message `(address, type_name)`.
    #[inline]
    fn len_of(&self, address: usize, type_name: &'static str) -> Option<usize> {
        let same_type = core::ptr::eq(self.type_name, type_name) || self.type_name == type_name;
        (self.address == address && same_type).then_some(self.len)
    }
}

/// The number of entries kept in fixed slots; the ones after them go to the vector.
const SLOTS: usize = 16;

const IDLE: State = State {
    phase: Phase::Idle,
    depth: 0,
};

std::thread_local! {
    static STATE: Cell<State> = const { Cell::new(IDLE) };
    /// The number of entries recorded.
    static COUNT: Cell<usize> = const { Cell::new(0) };
    /// The index of the entry that the writing takes next.
    static CURSOR: Cell<usize> = const { Cell::new(0) };
    static FIRST: [Cell<Entry>; SLOTS] = const { [const { Cell::new(Entry::EMPTY) }; SLOTS] };
    static MORE: RefCell<Vec<Entry>> = const { RefCell::new(Vec::new()) };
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
/// shared only with the messages that it holds at its start, and its type's name, which tells
/// those apart.
#[inline]
pub(super) fn identity<M: Message>(msg: &M) -> (usize, &'static str) {
    (msg as *const M as usize, type_name::<M>())
}

/// The name of `M`. Kept out of line: an inlined name is a separate copy of the text in each
/// codegen unit, and telling two copies apart compares their bytes; the name from the one
/// instance of this function in a crate is the same text at the same address, which a pointer
/// comparison tells at once.
#[inline(never)]
fn type_name<M>() -> &'static str {
    core::any::type_name::<M>()
}

#[inline]
fn get(counter: &'static std::thread::LocalKey<Cell<usize>>) -> usize {
    counter.try_with(Cell::get).unwrap_or(0)
}

#[inline]
fn set(counter: &'static std::thread::LocalKey<Cell<usize>>, value: usize) {
    let _ = counter.try_with(|cell| cell.set(value));
}

/// Runs `f` on fixed slot `index`; `None` past the slots.
#[inline]
fn with_slot<T>(index: usize, f: impl FnOnce(&Cell<Entry>) -> T) -> Option<T> {
    FIRST
        .try_with(|slots| slots.get(index).map(f))
        .ok()
        .flatten()
}

/// Runs `f` on the entries after the slots; `None` where they cannot be reached.
#[inline]
fn with_more<T>(f: impl FnOnce(&mut Vec<Entry>) -> T) -> Option<T> {
    MORE.try_with(|more| more.try_borrow_mut().ok().map(|mut more| f(&mut more)))
        .ok()
        .flatten()
}

/// Appends an entry for a message whose length is yet to be measured; answers its index.
#[inline]
pub(super) fn push(address: usize, type_name: &'static str) -> Option<usize> {
    let index = get(&COUNT);
    let entry = Entry {
        address,
        type_name,
        len: 0,
    };
    let stored = if index < SLOTS {
        with_slot(index, |slot| slot.set(entry)).is_some()
    } else {
        // Appended only where it lands at its index, so that an entry never answers for another.
        with_more(|more| {
            let lands_at_index = more.len() == index - SLOTS;
            if lands_at_index {
                more.push(entry);
            }
            lands_at_index
        })
        .unwrap_or(false)
    };
    if !stored {
        return None;
    }
    set(&COUNT, index + 1);
    Some(index)
}

/// Sets the length of the entry at `index`, which [`push`] answered.
#[inline]
pub(super) fn fill(index: usize, len: usize) {
    let with_len = |mut entry: Entry| {
        entry.len = len;
        entry
    };
    if index < SLOTS {
        with_slot(index, |slot| slot.set(with_len(slot.get())));
    } else {
        with_more(|more| {
            if let Some(entry) = more.get_mut(index - SLOTS) {
                *entry = with_len(*entry);
            }
        });
    }
}

/// Starts handing the entries back from the first.
#[inline]
pub(super) fn rewind() {
    set(&CURSOR, 0);
}

/// The length of the entry under the cursor if it is the message `(address, type_name)`,
/// moving the cursor past it.
#[inline]
pub(super) fn take(address: usize, type_name: &'static str) -> Option<usize> {
    let cursor = get(&CURSOR);
    if cursor >= get(&COUNT) {
        return None;
    }
    let len = if cursor < SLOTS {
        with_slot(cursor, |slot| slot.get().len_of(address, type_name))
    } else {
        with_more(|more| more.get(cursor - SLOTS)?.len_of(address, type_name))
    }??;
    set(&CURSOR, cursor + 1);
    Some(len)
}

/// Forgets every entry.
#[inline]
pub(super) fn forget() {
    if get(&COUNT) > SLOTS {
        with_more(Vec::clear);
    }
    set(&COUNT, 0);
}
