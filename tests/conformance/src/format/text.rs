//! The text format, through `velto::text::TextFormat` with the feature `text`; without it every
//! request that reads or writes the text format is skipped.

use super::Printer;
#[cfg(feature = "text")]
use crate::messages::type_registry;
use crate::protocol::{ConformanceRequest, Outcome};
use crate::test_messages::TestMessage;

/// Reads a text-format payload as `M`, an `Any` in its expanded form through the registry of
/// the test messages; a payload that does not read is a `ParseError`.
#[cfg(feature = "text")]
pub fn parse<M: TestMessage>(text: &str, _request: &ConformanceRequest) -> Result<M, Outcome> {
    let options = velto::text::ParseOptions::new().registry(type_registry());
    M::from_text_with(text, &options).map_err(|error| Outcome::ParseError(error.to_string()))
}

/// The function that writes `M` in the text format.
#[cfg(feature = "text")]
pub fn printer<M: TestMessage>() -> Result<Printer<M>, Outcome> {
    Ok(print::<M>)
}

/// Writes `message` one field a line, an `Any` expanded, its unknown fields only when the
/// request asks for them.
#[cfg(feature = "text")]
fn print<M: TestMessage>(message: &M, request: &ConformanceRequest) -> Outcome {
    let options = velto::text::PrintOptions::new()
        .unknown_fields(request.print_unknown_fields)
        .registry(type_registry());
    Outcome::TextPayload(message.to_text_with(&options))
}

/// Without the feature `text`: skipped.
#[cfg(not(feature = "text"))]
pub fn parse<M: TestMessage>(_text: &str, _request: &ConformanceRequest) -> Result<M, Outcome> {
    Err(skipped())
}

/// Without the feature `text`: skipped.
#[cfg(not(feature = "text"))]
pub fn printer<M: TestMessage>() -> Result<Printer<M>, Outcome> {
    Err(skipped())
}

#[cfg(not(feature = "text"))]
fn skipped() -> Outcome {
    Outcome::Skipped("this testee was built without the feature text".to_owned())
}
