//! What the velto-expand tools print for a source file: the derived items' code laid out for
//! people, and the derives' panic texts.

use crate::derive::Derive;
use crate::ffi;

/// What to expand in a source text.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Selection {
    /// Every item that derives `Message`, `Enumeration` or `Oneof`, at the top level and in
    /// inline modules, each after a comment `// #[derive(NAME)] on ITEM`.
    Items,
    /// The one item that the text holds, with this derive.
    Item(Derive),
}

/// The value of `VELTO_EXPAND_ITEMS`, the selector for every derived item.
const EXPAND_ITEMS: u32 = 0xffff_ffff;

/// What velto-expand prints.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Printout {
    /// Every derive succeeded, and the source lexed.
    pub ok: bool,
    /// For standard output: the generated code, one statement a line.
    pub out: String,
    /// For standard error: each failed derive's panic text on a line, or why the source does
    /// not lex, naming it as `name`.
    pub err: String,
}

/// Expands `selection` in the Rust source `source` (UTF-8; other bytes are the lexer's error,
/// as for a file that the CMake-built tool reads), called `name` in messages.
pub fn expand_file(selection: Selection, name: &str, source: &[u8]) -> Result<Printout, String> {
    let derive = match selection {
        Selection::Items => EXPAND_ITEMS,
        Selection::Item(derive) => derive as u32,
    };
    let answer = ffi::expand_file(derive, name, source);
    let [out, err] = answer.texts;
    match (answer.status, out, err) {
        (status @ (ffi::STATUS_OK | ffi::STATUS_ERROR), Some(out), Some(err)) => Ok(Printout {
            ok: status == ffi::STATUS_OK,
            out: String::from_utf8_lossy(&out).into_owned(),
            err: String::from_utf8_lossy(&err).into_owned(),
        }),
        (status, _, err) => Err(ffi::failure(status, err.as_deref())),
    }
}
