//! The text form of `google.protobuf.Any`, through which velto-types' `Any` writes and reads
//! itself: expanded, `[type.googleapis.com/pkg.Msg] { ... }`, when the options' registry has
//! the type, else by its fields `type_url` and `value`.

use alloc::format;
use alloc::string::String;
use alloc::vec::Vec;

use super::{field, ParseError, Parser, Printer, Scalar};

/// Writes an `Any` holding `value`, the encoding of a message of the type that `type_url`
/// names: expanded when the printer's registry has that type and `value` decodes as it, else
/// the fields that are set.
pub fn print(p: &mut Printer<'_>, type_url: &String, value: &Vec<u8>) {
    if let Some(entry) = p.registry().and_then(|registry| registry.find(type_url)) {
        if entry.print_text(value, p, &format!("[{type_url}]")).is_ok() {
            return;
        }
    }
    if !type_url.is_empty() {
        field::print(p, "type_url", type_url, Scalar);
    }
    if !value.is_empty() {
        field::print(p, "value", value, Scalar);
    }
}

/// Reads the field `name` of an `Any`, its name just read, into `type_url` or `value`; an
/// error for any other name.
pub fn merge_field(
    p: &mut Parser<'_>,
    name: &str,
    type_url: &mut String,
    value: &mut Vec<u8>,
) -> Result<(), ParseError> {
    match name {
        "type_url" => field::merge(p, type_url, Scalar),
        "value" => field::merge(p, value, Scalar),
        _ => Err(p.no_field("Any", name)),
    }
}

/// Reads the expanded form of an `Any` after its bracketed type URL `url`: the message of
/// that type, found in the parser's registry, whose encoding becomes `value` as `url` becomes
/// `type_url`. An error when the URL has no `/`, when there is no registry or it lacks the
/// type, and when the message does not read.
pub fn merge_expanded(
    p: &mut Parser<'_>,
    url: &str,
    type_url: &mut String,
    value: &mut Vec<u8>,
) -> Result<(), ParseError> {
    if !url.contains('/') {
        return Err(p.error_before(format!(
            "Invalid type URL \"{url}\" for google.protobuf.Any: it has no \"/\"."
        )));
    }
    let Some(entry) = p.registry().and_then(|registry| registry.find(url)) else {
        return Err(p.error_before(format!(
            "Could not find type \"{url}\" stored in google.protobuf.Any."
        )));
    };
    *value = entry.merge_text(p)?;
    type_url.clear();
    type_url.push_str(url);
    Ok(())
}
