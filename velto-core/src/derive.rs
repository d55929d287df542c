//! Running one of velto's derives on an item's text.

use crate::ffi;

/// The derive to run, with the values of the C constants `VELTO_DERIVE_*`; it crosses the
/// interface as a `u32`.
#[repr(u32)]
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Derive {
    /// `#[derive(Message)]` on a struct.
    Message = 0,
    /// `#[derive(Enumeration)]` on a field-less enum.
    Enumeration = 1,
    /// `#[derive(Oneof)]` on an enum whose variants hold one field each.
    Oneof = 2,
}

/// Runs `derive` on the item text `input` (as `TokenStream::to_string` gives it): the generated
/// code, or the complete panic text.
pub fn expand(derive: Derive, input: &str) -> Result<String, String> {
    let answer = ffi::expand(derive as u32, input);
    let [text] = answer.texts;
    match (answer.status, text) {
        (ffi::STATUS_OK, Some(code)) => Ok(String::from_utf8_lossy(&code).into_owned()),
        (ffi::STATUS_ERROR, Some(message)) => Err(String::from_utf8_lossy(&message).into_owned()),
        (status, text) => Err(ffi::failure(status, text.as_deref())),
    }
}
