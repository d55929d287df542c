//! JSON: not answered yet, so every request that reads or writes JSON is skipped.

use super::Printer;
use crate::protocol::{ConformanceRequest, Outcome};
use crate::test_messages::TestMessage;

/// Reads a JSON payload as `M`.
pub fn parse<M: TestMessage>(_text: &str, _request: &ConformanceRequest) -> Result<M, Outcome> {
    Err(skipped())
}

/// The function that writes `M` as JSON.
pub fn printer<M: TestMessage>() -> Result<Printer<M>, Outcome> {
    Err(skipped())
}

fn skipped() -> Outcome {
    Outcome::Skipped("this testee does not answer JSON yet".to_owned())
}
