//! `Any`: packing a message with its type URL, and unpacking it again.

use velto::Message;

use crate::{Any, Error, Name};

impl Any {
    /// An `Any` holding `message`, encoded, under its type URL
    /// (`type.googleapis.com/google.protobuf.Duration`).
    pub fn pack<M: Message + Name>(message: &M) -> Self {
        Any {
            type_url: M::type_url(),
            value: message.encode_to_vec(),
        }
    }

    /// The message held, decoded as `M`: an [`Error::TypeMismatch`] when the type URL names
    /// another message ([`Any::is`]), an [`Error::Decode`] when the value does not decode.
    pub fn unpack<M: Message + Name + Default>(&self) -> Result<M, Error> {
        if !self.is::<M>() {
            return Err(Error::TypeMismatch {
                expected: M::type_url(),
                found: self.type_url.clone(),
            });
        }
        M::decode(&self.value[..]).map_err(Error::Decode)
    }

    /// True when the type URL names `M`: its last `/`-separated part is `M`'s full name,
    /// whatever comes before it (`type.googleapis.com/`, or another host's prefix).
    pub fn is<M: Name>(&self) -> bool {
        let Some(name) = velto::type_name_of_url(&self.type_url) else {
            return false;
        };
        let (package, local) = (M::PACKAGE, M::NAME);
        match package {
            "" => name == local,
            _ => {
                name.len() == package.len() + 1 + local.len()
                    && name.starts_with(package)
                    && name.as_bytes()[package.len()] == b'.'
                    && name.ends_with(local)
            }
        }
    }
}
