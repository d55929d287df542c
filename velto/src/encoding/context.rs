use crate::DecodeError;

/// State that travels with one decode call, passed by value into every nested field.
///
/// It bounds how deeply messages and groups may nest, so that hostile input cannot
/// exhaust the stack: each nested message or group takes one level from the budget,
/// and entering one more level than the budget allows is a [`DecodeError`].
#[derive(Clone, Copy, Debug)]
pub struct DecodeContext {
    recursion_budget: u32,
}

impl DecodeContext {
    /// Nesting levels allowed by [`DecodeContext::default`], as in other Protocol Buffers
    /// implementations.
    pub const DEFAULT_RECURSION_LIMIT: u32 = 100;

    /// A context that allows messages and groups to nest `limit` levels below the
    /// message being decoded.
    pub fn with_recursion_limit(limit: u32) -> Self {
        DecodeContext {
            recursion_budget: limit,
        }
    }

    /// The context for the fields of a nested message or group, one level deeper; an error
    /// when the recursion limit is already reached.
    #[inline]
    pub fn enter_recursion(self) -> Result<DecodeContext, DecodeError> {
        match self.recursion_budget.checked_sub(1) {
            Some(recursion_budget) => Ok(DecodeContext { recursion_budget }),
            None => Err(DecodeError::new("recursion limit reached")),
        }
    }
}

impl Default for DecodeContext {
    fn default() -> Self {
        DecodeContext::with_recursion_limit(Self::DEFAULT_RECURSION_LIMIT)
    }
}
