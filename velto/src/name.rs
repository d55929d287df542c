//! The Protocol Buffers name of a message type, from which its `Any` type URL is made.

use alloc::format;
use alloc::string::String;

/// The type URL prefix of messages packed into an `Any`.
pub const TYPE_URL_PREFIX: &str = "type.googleapis.com/";

/// A message type's Protocol Buffers package and name. velto-build implements it for every
/// message it generates when `enable_type_names` is set; every message of velto-types has it.
/// A [`TypeRegistry`](crate::TypeRegistry) finds message types by it.
pub trait Name {
    /// The package, `google.protobuf`; empty for a file without a package.
    const PACKAGE: &'static str;
    /// The name within the package: `Timestamp`, or `Outer.Inner` for a nested message.
    const NAME: &'static str;

    /// The fully qualified name: `google.protobuf.Timestamp`.
    fn full_name() -> String {
        match Self::PACKAGE {
            "" => Self::NAME.into(),
            package => format!("{package}.{}", Self::NAME),
        }
    }

    /// The type URL of an `Any` holding this message:
    /// `type.googleapis.com/google.protobuf.Timestamp`.
    fn type_url() -> String {
        format!("{TYPE_URL_PREFIX}{}", Self::full_name())
    }
}

/// The full type name in a type URL: what follows its last `/`, or `None` without one.
pub fn type_name_of_url(type_url: &str) -> Option<&str> {
    type_url.rfind('/').map(|slash| &type_url[slash + 1..])
}
