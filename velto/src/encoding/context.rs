use crate::DecodeError;

/// State that travels with one decode call, passed by value into every nested field.
///
/// It bounds how deeply messages and groups may nest, so that hostile input cannot
/// exhaust the stack: each nested message or group takes one level from the budget,
/// and entering one more level than the budget allows is a [`DecodeError`].
#[derive(Clone, Copy, Debug)]
pub struct DecodeContext {
    recursion_budget: u32,
    /// The number of bytes left in the buffer where the message whose fields are being read
    /// ends, or [`UNKNOWN_END`] inside a group, which ends at a key rather than at a length,
    /// and where more than `u32::MAX - 1` bytes follow the message: kept in 32 bits, so that
    /// the whole context travels in one register.
    message_end: u32,
}

/// The end of a message whose length is not known: that of a group.
const UNKNOWN_END: u32 = u32::MAX;

impl DecodeContext {
    /// Nesting levels allowed by [`DecodeContext::default`], as in other Protocol Buffers
    /// implementations.
    pub const DEFAULT_RECURSION_LIMIT: u32 = 100;

    /// A context that allows messages and groups to nest `limit` levels below the
    /// message being decoded.
    pub fn with_recursion_limit(limit: u32) -> Self {
        DecodeContext {
            recursion_budget: limit,
            message_end: UNKNOWN_END,
        }
    }

    /// The context for the fields of a nested message or group, one level deeper; an error
    /// when the recursion limit is already reached.
    #[inline]
    pub fn enter_recursion(self) -> Result<DecodeContext, DecodeError> {
        match self.recursion_budget.checked_sub(1) {
            Some(recursion_budget) => Ok(DecodeContext {
                recursion_budget,
                ..self
            }),
            None => Err(DecodeError::new("recursion limit reached")),
        }
    }
}

impl DecodeContext {
    /// The context for the fields of a message that ends where `end` bytes are left.
    #[inline]
    pub(crate) fn in_message_ending_at(self, end: usize) -> DecodeContext {
        DecodeContext {
            message_end: u32::try_from(end).unwrap_or(UNKNOWN_END),
            ..self
        }
    }

    /// The context for the fields of a group, whose end is not known in advance.
    #[inline]
    pub(crate) fn in_group(self) -> DecodeContext {
        DecodeContext {
            message_end: UNKNOWN_END,
            ..self
        }
    }

    /// How many of the `remaining` bytes of the buffer belong to the message whose fields are
    /// being read; `None` inside a group.
    #[inline]
    pub(crate) fn left_in_message(self, remaining: usize) -> Option<usize> {
        if self.message_end == UNKNOWN_END {
            return None;
        }
        remaining.checked_sub(self.message_end as usize)
    }
}

impl Default for DecodeContext {
    fn default() -> Self {
        DecodeContext::with_recursion_limit(Self::DEFAULT_RECURSION_LIMIT)
    }
}
