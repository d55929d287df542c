//! The errors of the build with diagnostics, placed where they belong: the core answers each
//! error with the position of the input token it is about, and this module finds that token's
//! span among the tokens it handed over.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use velto_core::Diagnosis;

/// One `compile_error!` per error of `diagnosis`, each at the span of the token it is about;
/// at the derive itself when the error is about no token, or when the core counted the input's
/// tokens otherwise than this crate does, so that no error is ever put in a wrong place.
pub(crate) fn report(input: &TokenStream, diagnosis: &Diagnosis) -> TokenStream {
    let mut spans = Vec::new();
    collect_spans(input.clone(), &mut spans);
    let trusted = u32::try_from(spans.len()) == Ok(diagnosis.token_count);
    diagnosis
        .errors
        .iter()
        .map(|error| {
            let span = error
                .position
                .filter(|_| trusted)
                .and_then(|position| spans.get(usize::try_from(position).ok()?).copied())
                .unwrap_or_else(Span::call_site);
            compile_error(&error.text, span)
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

/// `::core::compile_error! { "TEXT" }` with every token at `span`, which makes the compiler
/// report `text` there.
fn compile_error(text: &str, span: Span) -> TokenStream {
    let mut message = Literal::string(text);
    message.set_span(span);
    let mut body = Group::new(Delimiter::Brace, TokenTree::Literal(message).into());
    body.set_span(span);
    let path_separator = || {
        [Spacing::Joint, Spacing::Alone].map(|spacing| {
            let mut colon = Punct::new(':', spacing);
            colon.set_span(span);
            TokenTree::Punct(colon)
        })
    };
    let mut bang = Punct::new('!', Spacing::Alone);
    bang.set_span(span);
    let mut tokens = Vec::new();
    tokens.extend(path_separator());
    tokens.push(TokenTree::Ident(Ident::new("core", span)));
    tokens.extend(path_separator());
    tokens.push(TokenTree::Ident(Ident::new("compile_error", span)));
    tokens.push(TokenTree::Punct(bang));
    tokens.push(TokenTree::Group(body));
    tokens.into_iter().collect()
}
