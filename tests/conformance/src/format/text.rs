//! The text format, through `velto::text::TextFormat`.

use velto::text::PrintOptions;

use super::Printer;
use crate::protocol::{ConformanceRequest, Outcome};
use crate::test_messages::TestMessage;

/// Reads a text-format payload as `M`; a payload that does not read is a `ParseError`.
pub fn parse<M: TestMessage>(text: &str, _request: &ConformanceRequest) -> Result<M, Outcome> {
    M::from_text(text).map_err(|error| Outcome::ParseError(error.to_string()))
}

/// The function that writes `M` in the text format.
pub fn printer<M: TestMessage>() -> Result<Printer<M>, Outcome> {
    Ok(print::<M>)
}

/// Writes `message` one field a line, its unknown fields only when the request asks for them.
fn print<M: TestMessage>(message: &M, request: &ConformanceRequest) -> Outcome {
    let options = PrintOptions::new().unknown_fields(request.print_unknown_fields);
    Outcome::TextPayload(message.to_text_with(&options))
}
