use core::fmt;

/// The buffer handed to an encoding method had too little room for the message.
///
/// Nothing was written to the buffer.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct EncodeError {
    required: usize,
    remaining: usize,
}

impl EncodeError {
    pub(crate) fn new(required: usize, remaining: usize) -> Self {
        EncodeError {
            required,
            remaining,
        }
    }

    /// The number of bytes the encoded message needs.
    pub fn required_capacity(&self) -> usize {
        self.required
    }

    /// The number of bytes the buffer had room for.
    pub fn remaining(&self) -> usize {
        self.remaining
    }
}

impl fmt::Display for EncodeError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(
            f,
            "failed to encode message: insufficient buffer capacity (required: {}, remaining: {})",
            self.required, self.remaining
        )
    }
}

#[cfg(feature = "std")]
impl std::error::Error for EncodeError {}
