//! The messages of `conformance.proto` that the testee exchanges with the runner, written
//! against velto's codecs by hand.
//!
//! Only the fields that the testee reads or writes are modelled; the others are skipped as
//! unknown fields when decoding.

mod request;
mod response;
mod wire_format;

pub use request::{ConformanceRequest, Payload};
pub use response::{ConformanceResponse, Outcome};
pub use wire_format::WireFormat;

use velto::DecodeError;

/// Decodes one occurrence of a oneof member into a fresh value: the last occurrence of a
/// oneof member replaces whatever the oneof held.
fn decode_member<T: Default>(
    merge: impl FnOnce(&mut T) -> Result<(), DecodeError>,
) -> Result<T, DecodeError> {
    let mut value = T::default();
    merge(&mut value)?;
    Ok(value)
}
