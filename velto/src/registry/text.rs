//! A registered type's text-format functions: writing the message that an `Any` holds in its
//! expanded form, and reading that form into the bytes an `Any` holds.

use alloc::vec::Vec;

use super::{Registrable, TypeEntry};
use crate::text::{field, Codec, MessageCodec, ParseError, Parser, Printer};
use crate::DecodeError;

/// The text-format functions of one message type.
#[derive(Clone, Copy)]
pub(super) struct TextFunctions {
    print: fn(&[u8], &mut Printer<'_>, &str) -> Result<(), DecodeError>,
    merge: fn(&mut Parser<'_>) -> Result<Vec<u8>, ParseError>,
}

impl TextFunctions {
    pub(super) fn of<M: Registrable>() -> Self {
        TextFunctions {
            print: |bytes, p, name| {
                let message = M::decode(bytes)?;
                MessageCodec.print_field(p, name, &message);
                Ok(())
            },
            merge: |p| {
                let mut message = M::default();
                field::merge(p, &mut message, MessageCodec)?;
                Ok(message.encode_to_vec())
            },
        }
    }
}

impl TypeEntry {
    /// Writes the message of this type that `bytes` encode as the field `name` (`[url]`), its
    /// fields in braces; writes nothing and answers the error when the bytes do not decode.
    pub(crate) fn print_text(
        &self,
        bytes: &[u8],
        p: &mut Printer<'_>,
        name: &str,
    ) -> Result<(), DecodeError> {
        (self.text.print)(bytes, p, name)
    }

    /// Reads a message of this type, the separator and its fields in braces, after the name
    /// `[url]` just read, and answers its encoding, the bytes of an `Any` holding it.
    pub(crate) fn merge_text(&self, p: &mut Parser<'_>) -> Result<Vec<u8>, ParseError> {
        (self.text.merge)(p)
    }
}
