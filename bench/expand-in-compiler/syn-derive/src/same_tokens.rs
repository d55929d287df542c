//! Checks, outside the compiler, that these derives produce velto's tokens for every item that
//! measure.sh captured: the input texts in `$BENCH_INPUTS`, velto's expansions in the table
//! `$BENCH_EXPANSIONS` that the floor derive replays. Run by `measure.sh check`.

use proc_macro2::{Delimiter, Spacing, TokenStream, TokenTree};

mod generated {
    include!(env!("BENCH_EXPANSIONS"));
}

/// A readable form of one token: its kind and text, and for a punct whether it is joint to the
/// next one.
fn describe(tree: &TokenTree, out: &mut Vec<String>) {
    match tree {
        TokenTree::Group(group) => {
            let (open, close) = match group.delimiter() {
                Delimiter::Parenthesis => ("(", ")"),
                Delimiter::Brace => ("{", "}"),
                Delimiter::Bracket => ("[", "]"),
                Delimiter::None => ("«", "»"),
            };
            out.push(open.to_string());
            for inner in group.stream() {
                describe(&inner, out);
            }
            out.push(close.to_string());
        }
        TokenTree::Ident(ident) => out.push(format!("ident {ident}")),
        TokenTree::Literal(literal) => out.push(format!("literal {literal}")),
        TokenTree::Punct(punct) => {
            let joint = if punct.spacing() == Spacing::Joint {
                " joint"
            } else {
                ""
            };
            out.push(format!("punct {}{joint}", punct.as_char()));
        }
    }
}

fn tokens(stream: TokenStream) -> Vec<String> {
    let mut out = Vec::new();
    for tree in stream {
        describe(&tree, &mut out);
    }
    out
}

/// The token without its spacing. Spacing is compared apart: this check lexes velto's text
/// with proc-macro2's own lexer, which marks a punct joint whenever another punct or a
/// lifetime's quote follows it where quote marks it alone (`&'a`, `<'a`, `::<`, `<::`, `>>`,
/// `>,`), and the compiler reads those alike either way.
fn unspaced(token: &str) -> &str {
    token.trim_end_matches(" joint")
}

#[test]
fn every_captured_item_expands_to_velto_tokens() {
    let inputs = std::env::var("BENCH_INPUTS").expect("BENCH_INPUTS: the captured input folder");
    assert!(!generated::EXPANSIONS.is_empty(), "no expansions captured");
    let mut spacing = std::collections::BTreeMap::new();
    for (key, velto_text) in generated::EXPANSIONS {
        let path = format!("{inputs}/{key}.txt");
        let input = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{path}: {e}"));
        let item: syn::DeriveInput = syn::parse_str(&input).expect("the captured item parses");
        let ours = if key.starts_with("Enumeration:") {
            crate::enumeration::expand(&item)
        } else {
            crate::message::expand(&item)
        };
        let ours = tokens(ours);
        let velto = tokens(velto_text.parse().expect("velto's text lexes"));
        for (i, (a, b)) in ours.iter().zip(&velto).enumerate() {
            assert!(
                unspaced(a) == unspaced(b),
                "{key}: token {i} is `{a}`, velto's is `{b}`; before it: {:?}",
                &velto[i.saturating_sub(12)..i]
            );
            if a != b {
                *spacing
                    .entry(format!("{a} / {b} before {:?}", velto.get(i + 1)))
                    .or_insert(0) += 1;
            }
        }
        assert_eq!(ours.len(), velto.len(), "{key}: token counts differ");
    }
    for (difference, count) in spacing {
        eprintln!("spacing differs (ours / velto's), {count} times: {difference}");
    }
}
