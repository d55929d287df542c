//! Placeholder while the derive crate is being written.
use proc_macro::TokenStream;

#[proc_macro_derive(Message, attributes(velto))]
pub fn message(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}

#[proc_macro_derive(Enumeration, attributes(velto))]
pub fn enumeration(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}

#[proc_macro_derive(Oneof, attributes(velto))]
pub fn oneof(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
