use alloc::borrow::Cow;
use alloc::boxed::Box;
use alloc::vec::Vec;
use core::fmt;

/// Why a buffer could not be decoded into a message, and where in the message it happened.
///
/// The description says what was wrong with the bytes. As the error travels out of nested
/// messages, each enclosing `merge_field` calls [`push`](DecodeError::push) with its message
/// and field name, so that the error names the whole path to the faulty field.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct DecodeError {
    // Boxed so that `Result<(), DecodeError>`, returned for every field, stays one word wide.
    inner: Box<Inner>,
}

#[derive(Clone, Debug, PartialEq, Eq)]
struct Inner {
    description: Cow<'static, str>,
    // (message, field) frames, innermost first: the order in which they are pushed.
    stack: Vec<(&'static str, &'static str)>,
}

impl DecodeError {
    /// Creates an error with a description of what was wrong with the input.
    pub fn new(description: impl Into<Cow<'static, str>>) -> Self {
        DecodeError {
            inner: Box::new(Inner {
                description: description.into(),
                stack: Vec::new(),
            }),
        }
    }

    /// Records that the error happened inside field `field` of message `message`.
    ///
    /// Called innermost first, as the error propagates out of nested messages.
    pub fn push(&mut self, message: &'static str, field: &'static str) {
        self.inner.stack.push((message, field));
    }
}

impl fmt::Display for DecodeError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("failed to decode message: ")?;
        for (message, field) in self.inner.stack.iter().rev() {
            write!(f, "{message}.{field}: ")?;
        }
        f.write_str(&self.inner.description)
    }
}

#[cfg(feature = "std")]
impl std::error::Error for DecodeError {}
