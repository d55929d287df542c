//! Derives named like velto's that emit nothing and write the item's text, exactly as the
//! compiler renders it for a derive (`TokenStream::to_string`), to
//! `$BENCH_CAPTURE_DIR/DERIVE:NAME.txt`. velto's derive hands the core that same text.

use proc_macro::TokenStream;
use std::path::PathBuf;

/// Records a `Message` input.
#[proc_macro_derive(Message, attributes(velto))]
pub fn message(input: TokenStream) -> TokenStream {
    capture("Message", input)
}

/// Records an `Enumeration` input.
#[proc_macro_derive(Enumeration, attributes(velto))]
pub fn enumeration(input: TokenStream) -> TokenStream {
    capture("Enumeration", input)
}

/// Records a `Oneof` input.
#[proc_macro_derive(Oneof, attributes(velto))]
pub fn oneof(input: TokenStream) -> TokenStream {
    capture("Oneof", input)
}

fn capture(derive: &str, input: TokenStream) -> TokenStream {
    let text = input.to_string();
    let name = bench_item_name::item_name(&text)
        .unwrap_or_else(|| panic!("capture: no item name in {text}"));
    let dir = std::env::var_os("BENCH_CAPTURE_DIR").expect("BENCH_CAPTURE_DIR");
    let path = PathBuf::from(dir).join(format!("{derive}:{name}.txt"));
    std::fs::write(&path, text).unwrap_or_else(|e| panic!("cannot write {}: {e}", path.display()));
    TokenStream::new()
}
