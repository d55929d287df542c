//! `#[derive(Marker)]`: parses the item as a `DeriveInput` and emits an empty implementation
//! of the user's `Marker` trait, the least a syn-based derive does.

use proc_macro::TokenStream;
use quote::quote;
use syn::{parse_macro_input, DeriveInput};

/// Implements the trait `Marker`, which must be in scope at the derive site.
#[proc_macro_derive(Marker)]
pub fn derive_marker(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let name = &input.ident;
    let (impl_generics, type_generics, where_clause) = input.generics.split_for_impl();
    quote! {
        impl #impl_generics Marker for #name #type_generics #where_clause {}
    }
    .into()
}
