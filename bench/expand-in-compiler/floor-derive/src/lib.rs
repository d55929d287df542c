//! Derives named like velto's whose whole work is `input.to_string()` and
//! `str::parse::<TokenStream>()` of velto's expansion of the same item, looked up by derive and
//! item name in the table that velto-dump wrote at setup (the file `$BENCH_EXPANSIONS`). What the
//! compiler spends here is what it spends on velto's text whatever produced it.

use proc_macro::TokenStream;

mod generated {
    include!(env!("BENCH_EXPANSIONS"));
}

/// Answers velto's `Message` expansion of the item.
#[proc_macro_derive(Message, attributes(velto))]
pub fn message(input: TokenStream) -> TokenStream {
    replay("Message", input)
}

/// Answers velto's `Enumeration` expansion of the item.
#[proc_macro_derive(Enumeration, attributes(velto))]
pub fn enumeration(input: TokenStream) -> TokenStream {
    replay("Enumeration", input)
}

/// Answers velto's `Oneof` expansion of the item.
#[proc_macro_derive(Oneof, attributes(velto))]
pub fn oneof(input: TokenStream) -> TokenStream {
    replay("Oneof", input)
}

fn replay(derive: &str, input: TokenStream) -> TokenStream {
    let text = input.to_string();
    let name = bench_item_name::item_name(&text)
        .unwrap_or_else(|| panic!("floor: no item name in {text}"));
    let key = format!("{derive}:{name}");
    let table = generated::EXPANSIONS;
    let Ok(index) = table.binary_search_by(|(entry, _)| (*entry).cmp(key.as_str())) else {
        panic!("floor: no expansion of {key}; run measure.sh setup");
    };
    table[index].1.parse().expect("velto's expansion parses")
}
