//! `Message` and `Enumeration` derives on syn and quote that generate the same tokens as
//! velto's for what the benchmark's shapes use: field-less enums with discriminants, and
//! structs with named scalar fields. Anything else panics; the derives exist to be timed.

use proc_macro::TokenStream;
use syn::{parse_macro_input, DeriveInput};

mod enumeration;
mod message;
mod scalar;

/// velto's `Message` derive for structs with named scalar fields.
#[proc_macro_derive(Message, attributes(velto))]
pub fn message(input: TokenStream) -> TokenStream {
    message::expand(&parse_macro_input!(input as DeriveInput)).into()
}

/// velto's `Enumeration` derive.
#[proc_macro_derive(Enumeration, attributes(velto))]
pub fn enumeration(input: TokenStream) -> TokenStream {
    enumeration::expand(&parse_macro_input!(input as DeriveInput)).into()
}

#[cfg(test)]
mod same_tokens;
