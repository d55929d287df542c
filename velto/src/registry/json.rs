//! A registered type's JSON functions: writing the message held in an `Any` and reading one
//! into its encoded bytes, each through serde without knowing the type at compile time.

use alloc::boxed::Box;
use alloc::vec::Vec;

use serde::de::Error as _;
use serde::{Deserializer, Serialize, Serializer};

use super::{Registrable, TypeEntry};
use crate::DecodeError;

/// The JSON functions of one message type.
#[derive(Clone, Copy)]
pub(super) struct JsonFunctions {
    decode: fn(&[u8]) -> Result<JsonMessage, DecodeError>,
    deserialize_encoded:
        fn(&mut dyn erased_serde::Deserializer<'_>) -> Result<Vec<u8>, erased_serde::Error>,
}

impl JsonFunctions {
    pub(super) fn of<M: Registrable>() -> Self {
        JsonFunctions {
            decode: |bytes| Ok(JsonMessage(Box::new(M::decode(bytes)?))),
            deserialize_encoded: |deserializer| {
                let message: M = erased_serde::deserialize(deserializer)?;
                Ok(message.encode_to_vec())
            },
        }
    }
}

/// A message decoded from an `Any`'s bytes, to be written through serde as its type writes
/// itself.
pub struct JsonMessage(Box<dyn erased_serde::Serialize>);

impl Serialize for JsonMessage {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        erased_serde::serialize(&*self.0, serializer)
    }
}

impl TypeEntry {
    /// The message that `bytes` encode, ready to be written through serde; an error when
    /// they do not decode as this type.
    pub fn decode_for_json(&self, bytes: &[u8]) -> Result<JsonMessage, DecodeError> {
        (self.json.decode)(bytes)
    }

    /// Reads a message of this type from `deserializer` and answers its encoding, the value
    /// of an `Any` holding it.
    pub fn deserialize_encoded<'de, D: Deserializer<'de>>(
        &self,
        deserializer: D,
    ) -> Result<Vec<u8>, D::Error> {
        let mut erased = <dyn erased_serde::Deserializer>::erase(deserializer);
        (self.json.deserialize_encoded)(&mut erased).map_err(D::Error::custom)
    }
}
