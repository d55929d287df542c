//! A registered type's JSON functions: writing the message that an `Any` holds, and reading
//! one into the bytes an `Any` holds, each through serde without knowing the type at compile
//! time.

use alloc::boxed::Box;
use alloc::vec::Vec;

use serde::de::Error as _;
use serde::{Deserializer, Serialize, Serializer};

use super::{Registrable, TypeEntry};
use crate::json::{JsonMessage, ReadContext, WriteContext};
use crate::DecodeError;

/// The JSON functions of one message type.
#[derive(Clone, Copy)]
pub(super) struct JsonFunctions {
    decode: for<'a> fn(&[u8], WriteContext<'a>) -> Result<DecodedMessage<'a>, DecodeError>,
    read: ReadFunction,
}

/// Reads a message from JSON, in a context, and answers its encoding; `None` for `null`.
type ReadFunction = fn(
    &mut dyn erased_serde::Deserializer<'_>,
    ReadContext<'_>,
) -> Result<Option<Vec<u8>>, erased_serde::Error>;

impl JsonFunctions {
    pub(super) fn of<M: Registrable>() -> Self {
        JsonFunctions {
            decode: |bytes, ctx| {
                let message = M::decode(bytes)?;
                Ok(DecodedMessage(Box::new(InContext { message, ctx })))
            },
            read: |deserializer, ctx| {
                let message = M::read_json(deserializer, ctx)?;
                Ok(message.map(|message| message.encode_to_vec()))
            },
        }
    }
}

/// A message and the context it is written in.
struct InContext<'a, M> {
    message: M,
    ctx: WriteContext<'a>,
}

impl<M: JsonMessage> Serialize for InContext<'_, M> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        self.message.write_json(serializer, self.ctx)
    }
}

/// A message decoded from the bytes of an `Any`, written through serde in its JSON form with
/// the options it was decoded for.
pub struct DecodedMessage<'a>(Box<dyn erased_serde::Serialize + 'a>);

impl Serialize for DecodedMessage<'_> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        erased_serde::serialize(&*self.0, serializer)
    }
}

impl TypeEntry {
    /// The message that `bytes` encode, to be written in its JSON form with the options of
    /// `ctx`; an error when the bytes do not decode as this type.
    pub fn decode_for_json<'a>(
        &self,
        bytes: &[u8],
        ctx: WriteContext<'a>,
    ) -> Result<DecodedMessage<'a>, DecodeError> {
        (self.json.decode)(bytes, ctx)
    }

    /// Reads a message of this type from its JSON form in `deserializer`, within the limits
    /// of `ctx`, and answers its encoding, the bytes of an `Any` holding it; `None` for JSON
    /// `null`.
    pub fn read_json_encoded<'de, D: Deserializer<'de>>(
        &self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Vec<u8>>, D::Error> {
        let mut erased = <dyn erased_serde::Deserializer>::erase(deserializer);
        (self.json.read)(&mut erased, ctx).map_err(D::Error::custom)
    }
}
