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

/// What a derive generates beyond the binary format. Each output is compiled into the core
/// with this crate's feature of its name (`json`, `text`); asking for one that is not answers
/// an error naming the feature.
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq)]
pub struct Outputs {
    /// The proto3 JSON mapping through serde (`velto::json`).
    pub json: bool,
    /// The protobuf text format (`velto::text`): `TextFormat` for a message, `TextEnum` for an
    /// enumeration, `print_text` and `merge_text` for a oneof.
    pub text: bool,
}

/// The value of `VELTO_OUTPUT_JSON`.
const OUTPUT_JSON: u32 = 0x100;
/// The value of `VELTO_OUTPUT_TEXT`.
const OUTPUT_TEXT: u32 = 0x200;

/// The selector of `derive` with the flags of `outputs`, as it crosses the interface.
fn selector(derive: Derive, outputs: Outputs) -> u32 {
    let json = if outputs.json { OUTPUT_JSON } else { 0 };
    let text = if outputs.text { OUTPUT_TEXT } else { 0 };
    derive as u32 | json | text
}

/// Runs `derive` on the item text `input` (as `TokenStream::to_string` gives it): the generated
/// code, or the complete panic text.
pub fn expand(derive: Derive, input: &str) -> Result<String, String> {
    expand_with(derive, Outputs::default(), input)
}

/// [`expand`], generating `outputs` too.
pub fn expand_with(derive: Derive, outputs: Outputs, input: &str) -> Result<String, String> {
    expand_selected(selector(derive, outputs), input)
}

/// [`expand`] for the selector as it crosses the interface.
fn expand_selected(selector: u32, input: &str) -> Result<String, String> {
    let answer = ffi::expand(selector, input);
    let [text] = answer.texts;
    match (answer.status, text) {
        (ffi::STATUS_OK, Some(code)) => Ok(String::from_utf8_lossy(&code).into_owned()),
        (ffi::STATUS_ERROR, Some(message)) => Err(String::from_utf8_lossy(&message).into_owned()),
        (status, text) => Err(ffi::failure(status, text.as_deref())),
    }
}

/// An error of [`expand_diagnostics`]: the input tokens it is about and its text, the
/// rendering of the panic text without its prefix.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct PlacedError {
    /// The positions of the first and the last token that the error is about: their indices
    /// among the input's token trees, counted depth first with each group before its contents,
    /// from 0; `None` when the error is about no token.
    pub tokens: Option<(u32, u32)>,
    /// What the compiler shows for the error.
    pub text: String,
}

/// The errors of a failed [`expand_diagnostics`], in source order.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Diagnosis {
    /// The number of token trees that the core lexed from the input (as
    /// [`PlacedError::tokens`] counts them), so that a caller can check that it counts the
    /// same before it trusts a position.
    pub token_count: u32,
    /// The errors; the first is the one that [`expand`]'s panic text shows.
    pub errors: Vec<PlacedError>,
}

/// Runs `derive` on the item text `input` as the build with diagnostics does: the generated
/// code, or every error of the item, each with the position it is about. The checks that only
/// this build makes are compiled into the core with this crate's feature `diagnostics`;
/// without it the answer is one error naming the feature.
pub fn expand_diagnostics(derive: Derive, input: &str) -> Result<String, Diagnosis> {
    expand_diagnostics_with(derive, Outputs::default(), input)
}

/// [`expand_diagnostics`], generating `outputs` too.
pub fn expand_diagnostics_with(
    derive: Derive,
    outputs: Outputs,
    input: &str,
) -> Result<String, Diagnosis> {
    let unplaced = |text: String| Diagnosis {
        token_count: 0,
        errors: vec![PlacedError { tokens: None, text }],
    };
    let answer = ffi::expand_diagnostics(selector(derive, outputs), input);
    let [text] = answer.texts;
    match (answer.status, text) {
        (ffi::STATUS_OK, Some(code)) => Ok(String::from_utf8_lossy(&code).into_owned()),
        (ffi::STATUS_ERROR, Some(framed)) => Err(read_diagnosis(&framed).unwrap_or_else(|| {
            unplaced("velto: the velto core answered a malformed error list".into())
        })),
        (status, text) => Err(unplaced(ffi::failure(status, text.as_deref()))),
    }
}

/// The error list framed as `velto_expand_diagnostics` frames it; `None` when it is cut short.
fn read_diagnosis(mut framed: &[u8]) -> Option<Diagnosis> {
    let token_count = take_u32(&mut framed)?;
    let mut errors = Vec::new();
    while !framed.is_empty() {
        let first = take_u32(&mut framed)?;
        let last = take_u32(&mut framed)?;
        let length = usize::try_from(take_u32(&mut framed)?).ok()?;
        let text = framed.get(..length)?;
        framed = &framed[length..];
        errors.push(PlacedError {
            tokens: (first != NO_POSITION).then_some((first, last)),
            text: String::from_utf8_lossy(text).into_owned(),
        });
    }
    Some(Diagnosis {
        token_count,
        errors,
    })
}

/// The value of `VELTO_NO_POSITION`.
const NO_POSITION: u32 = u32::MAX;

/// Takes a 4-byte little-endian number off the front of `bytes`.
fn take_u32(bytes: &mut &[u8]) -> Option<u32> {
    let head: [u8; 4] = bytes.get(..4)?.try_into().ok()?;
    *bytes = &bytes[4..];
    Some(u32::from_le_bytes(head))
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn every_field_error_is_placed_at_its_token() {
        // struct 0, User 1, {...} 2: # 3, [...] 4: velto 5, (...) 6: strng 7; name 8, : 9,
        // String 10, `,` 11.
        let diagnosis = expand_diagnostics(
            Derive::Message,
            "struct User { #[velto(strng)] name: String, }",
        )
        .unwrap_err();
        if !cfg!(feature = "diagnostics") {
            let missing = "velto-core was built without its feature `diagnostics`, which the \
                           build with diagnostics needs";
            let refused = PlacedError {
                tokens: None,
                text: format!("internal error: {missing}"),
            };
            assert_eq!(diagnosis.errors, [refused]);
            return;
        }
        assert_eq!(diagnosis.token_count, 12);
        let placed: Vec<_> = diagnosis
            .errors
            .iter()
            .map(|e| (e.tokens, e.text.as_str()))
            .collect();
        assert_eq!(
            placed,
            [
                (
                    Some((4, 4)),
                    "invalid message field User.name\n\nCaused by:\n    no type attribute"
                ),
                (
                    Some((7, 7)),
                    "unknown attribute `strng`; did you mean `string`?"
                ),
            ]
        );
    }

    #[test]
    fn each_output_is_asked_for_by_its_bit() {
        let item = "enum Color { Red = 0 }";
        let with = |json, text| expand_with(Derive::Enumeration, Outputs { json, text }, item);
        let plain = expand(Derive::Enumeration, item).unwrap();
        assert_eq!(with(false, false).unwrap(), plain);
        let stem = &plain[..plain.len() - 1];
        for (json, text) in [(true, false), (false, true), (true, true)] {
            let answer = with(json, text);
            if json && !cfg!(feature = "json") {
                let missing = "velto-core was built without its feature `json`, which the JSON \
                               output needs";
                assert_eq!(answer, Err(format!("internal error: {missing}")));
                continue;
            }
            if text && !cfg!(feature = "text") {
                let missing = "velto-core was built without its feature `text`, which the text \
                               format output needs";
                assert_eq!(answer, Err(format!("internal error: {missing}")));
                continue;
            }
            let code = answer.unwrap();
            assert!(code.starts_with(stem), "{code}");
            assert_eq!(code.contains("JsonEnum"), json, "{code}");
            assert_eq!(code.contains("TextEnum"), text, "{code}");
        }
        let unknown = expand_selected(Derive::Message as u32 | 0x8000, "struct A {}");
        assert_eq!(unknown, Err("internal error: unknown derive 32768".into()));
    }

    #[test]
    fn cut_lists_are_refused() {
        assert_eq!(read_diagnosis(&[1, 0, 0]), None);
        let cut = [1, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0, b'x'];
        assert_eq!(read_diagnosis(&cut), None);
        let one = [&[2, 0, 0, 0][..], &[255; 8], &[1, 0, 0, 0, b'x']].concat();
        assert_eq!(
            read_diagnosis(&one).unwrap().errors,
            [PlacedError {
                tokens: None,
                text: "x".into()
            }]
        );
    }
}
