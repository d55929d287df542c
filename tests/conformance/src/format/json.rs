//! The proto3 JSON mapping, through `velto::json`.

use velto::json::JsonOptions;

use super::Printer;
use crate::messages::type_registry;
use crate::protocol::{ConformanceRequest, Outcome};
use crate::test_messages::TestMessage;

/// The `TestCategory` of the tests that read JSON while ignoring unknown fields.
const JSON_IGNORE_UNKNOWN_PARSING_TEST: i32 = 3;

/// Reads a JSON payload as `M`, ignoring unknown fields when the test's category says so; a
/// payload that does not read is a `ParseError`.
pub fn parse<M: TestMessage>(text: &str, request: &ConformanceRequest) -> Result<M, Outcome> {
    let ignore_unknown = request.test_category == JSON_IGNORE_UNKNOWN_PARSING_TEST;
    JsonOptions::new()
        .ignore_unknown_fields(ignore_unknown)
        .registry(type_registry())
        .from_str(text)
        .map_err(|error| Outcome::ParseError(error.to_string()))
}

/// The function that writes `M` as JSON.
pub fn printer<M: TestMessage>() -> Result<Printer<M>, Outcome> {
    Ok(print::<M>)
}

/// Writes `message` as JSON; a message that JSON cannot hold is a `SerializeError`.
fn print<M: TestMessage>(message: &M, _request: &ConformanceRequest) -> Outcome {
    match JsonOptions::new()
        .registry(type_registry())
        .to_string(message)
    {
        Ok(text) => Outcome::JsonPayload(text),
        Err(error) => Outcome::SerializeError(error.to_string()),
    }
}
