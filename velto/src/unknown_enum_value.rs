use core::fmt;

/// An `i32` that names no variant of an enumeration: the error of the `TryFrom<i32>`
/// conversion that `#[derive(Enumeration)]` generates. It carries the rejected value.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub struct UnknownEnumValue(pub i32);

impl fmt::Display for UnknownEnumValue {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "unknown enumeration value {}", self.0)
    }
}

#[cfg(feature = "std")]
impl std::error::Error for UnknownEnumValue {}
