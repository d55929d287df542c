//! Derive macros for Protocol Buffers: `#[derive(Message)]`, `#[derive(Enumeration)]` and
//! `#[derive(Oneof)]`, described field by field with `#[velto(...)]` attributes.
//!
//! This crate is a thin shell: every decision (reading the item, validating the attributes,
//! generating the code, wording the errors) is taken by the velto core, compiled from C++ by the
//! crate `velto-core` and called through its safe wrappers. The generated code calls the
//! runtime crate `velto`, which re-exports these derives; depend on `velto` and write
//! `#[derive(velto::Message)]`.
//!
//! With the feature `diagnostics` (the feature of the same name of `velto` turns it on) a
//! failed derive does not panic: every error of the item is reported, each at the attribute,
//! word or type it is about, as the compiler reports its own.
//!
//! With the feature `serde` (the feature of the same name of `velto` turns it on) the derives
//! also implement the proto3 JSON mapping: serde's `Serialize` and `Deserialize` and the hooks
//! of `velto::json`.

use proc_macro::TokenStream;
use velto_core::{Derive, Outputs};

/// What the derives generate besides the binary format: the JSON mapping with the feature
/// `serde`.
const OUTPUTS: Outputs = Outputs {
    json: cfg!(feature = "serde"),
};

/// Implements `velto::Message`, `Default` and `Debug` (unless `#[velto(skip_debug)]`) for a
/// struct whose fields carry `#[velto(...)]` attributes, plus accessor methods where a field
/// kind supplies them.
///
#[doc = include_str!("attributes.md")]
#[proc_macro_derive(Message, attributes(velto))]
pub fn message(input: TokenStream) -> TokenStream {
    expand(Derive::Message, input)
}

/// Implements `is_valid`, `from_i32`, `Default`, `From<Self> for i32` and `TryFrom<i32>` for a
/// field-less enum whose variants all have explicit discriminants.
#[proc_macro_derive(Enumeration, attributes(velto))]
pub fn enumeration(input: TokenStream) -> TokenStream {
    expand(Derive::Enumeration, input)
}

/// Implements `encode`, `merge`, `encoded_len` and `Debug` (unless `#[velto(skip_debug)]`) for
/// an enum whose variants each hold one field described by `#[velto(...)]` attributes, as the
/// fields of a message are (see [`macro@Message`] for the attributes).
#[proc_macro_derive(Oneof, attributes(velto))]
pub fn oneof(input: TokenStream) -> TokenStream {
    expand(Derive::Oneof, input)
}

/// Hands the item's text to the core and returns its code, or panics with its message, which
/// the compiler reports as the derive's error.
#[cfg(not(feature = "diagnostics"))]
fn expand(derive: Derive, input: TokenStream) -> TokenStream {
    match velto_core::expand_with(derive, OUTPUTS, &input.to_string()) {
        Ok(code) => parse_code(&code),
        Err(message) => panic!("{message}"),
    }
}

/// Hands the item's text to the core and returns its code, or one `compile_error!` for each of
/// its errors, spanned at the token of the input that the error is about.
#[cfg(feature = "diagnostics")]
fn expand(derive: Derive, input: TokenStream) -> TokenStream {
    match velto_core::expand_diagnostics_with(derive, OUTPUTS, &input.to_string()) {
        Ok(code) => parse_code(&code),
        Err(diagnosis) => diagnostics::report(&input, &diagnosis),
    }
}

/// The generated code as tokens; code that does not parse is a fault of the core.
fn parse_code(code: &str) -> TokenStream {
    code.parse().unwrap_or_else(|error| {
        panic!("velto: the generated code does not parse ({error}):\n{code}")
    })
}

#[cfg(feature = "diagnostics")]
mod diagnostics;
