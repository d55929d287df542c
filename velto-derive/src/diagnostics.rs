//! The errors of the build with diagnostics, placed where they belong: the core answers each
//! error with the position of the input token it is about, and this module finds that token's
//! span among the tokens it handed over.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use velto_core::Diagnosis;

/// One `compile_error!` per error of `diagnosis`, over the spans of the tokens it is about; at
/// the derive itself when the error is about no token, or when the core counted the input's
/// tokens otherwise than this crate does, so that no error is ever put in a wrong place.
pub(crate) fn report(input: &TokenStream, diagnosis: &Diagnosis) -> TokenStream {
    let mut spans = Vec::new();
    collect_spans(input.clone(), &mut spans);
    let trusted = u32::try_from(spans.len()) == Ok(diagnosis.token_count);
    let span_at = |position: u32| spans.get(usize::try_from(position).ok()?).copied();
    diagnosis
        .errors
        .iter()
        .map(|error| {
            let (first, last) = error
                .tokens
                .filter(|_| trusted)
                .and_then(|(first, last)| Some((span_at(first)?, span_at(last)?)))
                .unwrap_or_else(|| (Span::call_site(), Span::call_site()));
            compile_error(&error.text, first, last)
        })
        .collect()
}

/// The spans of `tokens` in the order in which the core counts positions: depth first, each
/// group before its contents. An invisible group (a macro fragment) reaches the core as its
/// contents alone, so only they are counted.
fn collect_spans(tokens: TokenStream, spans: &mut Vec<Span>) {
    for token in tokens {
        match token {
            TokenTree::Group(group) if group.delimiter() == Delimiter::None => {
                collect_spans(group.stream(), spans);
            }
            TokenTree::Group(group) => {
                spans.push(group.span());
                collect_spans(group.stream(), spans);
            }
            other => spans.push(other.span()),
        }
    }
}

/// `::core::compile_error! { "TEXT" }`, its path at `first` and its braces at `last`: the
/// compiler reports `text` over the whole invocation, from the first token's start to the last
/// one's end, which covers every token in between.
fn compile_error(text: &str, first: Span, last: Span) -> TokenStream {
    let mut message = Literal::string(text);
    message.set_span(last);
    let mut body = Group::new(Delimiter::Brace, TokenTree::Literal(message).into());
    body.set_span(last);
    let punct = |c, spacing| {
        let mut punct = Punct::new(c, spacing);
        punct.set_span(first);
        TokenTree::Punct(punct)
    };
    [
        punct(':', Spacing::Joint),
        punct(':', Spacing::Alone),
        TokenTree::Ident(Ident::new("core", first)),
        punct(':', Spacing::Joint),
        punct(':', Spacing::Alone),
        TokenTree::Ident(Ident::new("compile_error", first)),
        punct('!', Spacing::Alone),
        TokenTree::Group(body),
    ]
    .into_iter()
    .collect()
}
