//! The formats that a payload comes in and an answer goes out in, one module each: `parse`
//! reads a payload into a message, `printer` gives the function that writes a message, and
//! either answers the request's outcome instead when the format is not handled.

mod binary;
mod json;
mod text;

use crate::protocol::{ConformanceRequest, Outcome, Payload, WireFormat};
use crate::test_messages::TestMessage;

/// Writes a parsed message as the answer to a request.
pub type Printer<M> = fn(&M, &ConformanceRequest) -> Outcome;

/// Parses the request's payload as `M`, in the payload's format. `Err` holds the answer when
/// the payload does not parse or its format is not read.
pub fn parse<M: TestMessage>(request: &ConformanceRequest) -> Result<M, Outcome> {
    match &request.payload {
        Some(Payload::Protobuf(bytes)) => binary::parse(bytes),
        Some(Payload::Json(text)) => json::parse(text, request),
        Some(Payload::Text(text)) => text::parse(text, request),
        Some(Payload::Jspb(_)) => Err(Outcome::Skipped(
            "JSPB is Google's internal format, which velto does not read".to_owned(),
        )),
        None => Err(Outcome::RuntimeError(
            "the request holds no payload".to_owned(),
        )),
    }
}

/// The function that writes `M` in the requested output format. `Err` holds the answer when
/// that format is not written.
pub fn printer<M: TestMessage>(request: &ConformanceRequest) -> Result<Printer<M>, Outcome> {
    match WireFormat::try_from(request.requested_output_format) {
        Ok(WireFormat::Protobuf) => Ok(binary::print::<M>),
        Ok(WireFormat::Json) => json::printer(),
        Ok(WireFormat::TextFormat) => text::printer(),
        Ok(WireFormat::Jspb) => Err(Outcome::Skipped(
            "JSPB is Google's internal format, which velto does not write".to_owned(),
        )),
        Ok(WireFormat::Unspecified) | Err(_) => Err(Outcome::RuntimeError(format!(
            "no output format requested ({})",
            request.requested_output_format
        ))),
    }
}
