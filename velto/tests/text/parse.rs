//! What the reader takes and what it refuses, each error with its line and column.

use velto::text::{ParseOptions, TextFormat};

use crate::messages::{Everything, Node};

/// Texts that read into the message whose text is the second element.
#[test]
fn every_form_of_the_format_reads() {
    let cases: &[(&str, &str)] = &[
        // Comments, both separators, `<>`, a colon before a message, and field separators.
        (
            "# head\nneeded: 1 # tail\ninner: < a: 2 >; inners {} , inners: {a: 3}",
            "inner {\n  a: 2\n}\ninners {\n}\ninners {\n  a: 3\n}\nneeded: 1\n",
        ),
        // Lists, empty ones included, of scalars, enumerations and messages.
        (
            "numbers: [1, -2] numbers: [] colors: [COLOR_BLUE, 1] inners [{a: 1}, <a: 2>]",
            "numbers: 1\nnumbers: -2\ncolors: COLOR_BLUE\ncolors: COLOR_GREEN\ninners {\n  a: 1\n}\ninners {\n  a: 2\n}\nneeded: 0\n",
        ),
        // Concatenated strings with every escape.
        (
            r#"f_string: "a\n\r\t\v\f\b\a\\\?\'\"" 'b\101\x42\u00e9\U0001F600' f_bytes: "\0\377\xff\7""#,
            "f_string: \"a\\n\\r\\t\\013\\014\\010\\007\\\\?\\'\\\"bAB\\303\\251\\360\\237\\230\\200\"\nf_bytes: \"\\000\\377\\377\\007\"\nneeded: 0\n",
        ),
        // Hexadecimal and octal integers, signs, integers for floats, special floats in any
        // case, `f` suffixes, booleans and enumerations by number.
        (
            "f_int32: -0x80000000 f_uint32: 0xFFFFFFFF f_int64: 0777 f_uint64: 0 \
             f_double: -Infinity f_float: 1.5f ratios: [NaN, inf, -INF, 10, .5, 1e3, 0] \
             f_bool: t f_sint32: -0 f_color: 2 f_fixed32: 010",
            "f_double: -inf\nf_float: 1.5\nf_int32: -2147483648\nf_int64: 511\nf_uint32: 4294967295\nf_uint64: 0\nf_sint32: 0\nf_fixed32: 8\nf_bool: true\nf_color: COLOR_BLUE\nratios: nan\nratios: inf\nratios: -inf\nratios: 10\nratios: 0.5\nratios: 1000\nratios: 0\nneeded: 0\n",
        ),
        // Maps by entries, in any order of key and value, a later key replacing an earlier;
        // groups by their name; a oneof member, the last one read winning.
        (
            "counts { value: 1 key: \"a\" } counts [{key: \"a\" value: 2}, {}] by_id { key: 1 value { a: 1 } }\n\
             Data { label: \"x\" } choice_text: \"t\" choice_inner { a: 4 }",
            "counts {\n  key: \"\"\n  value: 0\n}\ncounts {\n  key: \"a\"\n  value: 2\n}\nby_id {\n  key: 1\n  value {\n    a: 1\n  }\n}\nData {\n  label: \"x\"\n}\nchoice_inner {\n  a: 4\n}\nneeded: 0\n",
        ),
    ];
    for (text, expected) in cases {
        let read = Everything::from_text(text).unwrap_or_else(|e| panic!("{text}: {e}"));
        assert_eq!(&read.to_text(), expected, "{text}");
    }
}

#[test]
fn a_message_read_twice_is_merged() {
    let mut node = Node::from_text("child { depth: 1 }").unwrap();
    node.merge_text("child { weights: 2 } depth: 3").unwrap();
    assert_eq!(
        node.to_text(),
        "child {\n  depth: 1\n  weights: 2\n}\ndepth: 3\n"
    );
}

/// Texts that do not read, with the line, the column and the message of the error.
#[test]
fn errors_give_line_and_column() {
    let cases: &[(&str, (u32, u32), &str)] = &[
        (
            "needed: 1\n  nope: 2",
            (2, 3),
            "Message type \"Everything\" has no field named \"nope\".",
        ),
        (
            "inner { b: 1 }",
            (1, 9),
            "Message type \"Inner\" has no field named \"b\".",
        ),
        ("needed 1", (1, 8), "Expected \":\", found \"1\"."),
        (
            "f_int32: 2147483648",
            (1, 10),
            "Integer out of range for a 32-bit signed field.",
        ),
        (
            "f_uint32: -1",
            (1, 12),
            "Expected an unsigned integer for a 32-bit unsigned field.",
        ),
        (
            "f_int32: 1.5",
            (1, 10),
            "Expected integer for a 32-bit signed field, found \"1.5\".",
        ),
        (
            "f_string: \"\\q\"",
            (1, 11),
            "Invalid escape sequence in string literal.",
        ),
        ("f_string: \"open", (1, 11), "Unexpected end of string."),
        (
            "f_string: '\\ud83d\\ude00'",
            (1, 11),
            "Invalid Unicode code point in escape sequence: a surrogate or past 10ffff.",
        ),
        (
            "f_double: 0x10",
            (1, 11),
            "Expected a number, found \"0x10\".",
        ),
        (
            "f_float: -012",
            (1, 11),
            "Expected a number, found \"012\".",
        ),
        (
            "f_string: \"\\377\"",
            (1, 11),
            "String field \"f_string\" holds text that is not valid UTF-8.",
        ),
        (
            "f_color: PURPLE",
            (1, 10),
            "Unknown enumeration value of \"PURPLE\" for field \"f_color\".",
        ),
        (
            "f_bool: 2",
            (1, 9),
            "Integer out of range for a boolean field.",
        ),
        (
            "f_int32: 08",
            (1, 10),
            "Numbers starting with leading zero must be in octal.",
        ),
        (
            "f_int32: 1x",
            (1, 10),
            "Need space between number and identifier.",
        ),
        (
            "inner { a: 1",
            (1, 13),
            "Expected \"}\", found end of input.",
        ),
        (
            "inner { a: 1 >",
            (1, 14),
            "Expected identifier, found \">\".",
        ),
        (
            "numbers: [1 2]",
            (1, 13),
            "Expected \",\" or \"]\", found \"2\".",
        ),
        (
            "[pkg.ext]: 1",
            (1, 9),
            "Expected a field name, found the type URL or extension \"[pkg.ext]\".",
        ),
        (
            "counts { other: 1 }",
            (1, 10),
            "Map entry has no field named \"other\"; it has \"key\" and \"value\".",
        ),
    ];
    for (text, (line, column), message) in cases {
        let error = Everything::from_text(text).unwrap_err();
        assert_eq!(
            (error.line(), error.column(), error.message()),
            (*line, *column, *message),
            "{text}"
        );
    }
}

#[test]
fn nesting_past_the_recursion_limit_is_an_error() {
    let nested = |depth: usize| format!("{}{}", "child { ".repeat(depth), "}".repeat(depth));
    assert!(Node::from_text(&nested(100)).is_ok());
    let error = Node::from_text(&nested(101)).unwrap_err();
    assert_eq!((error.line(), error.column()), (1, 807));
    assert!(error.message().contains("recursion limit of 100"));
    let shallow = ParseOptions::new().recursion_limit(2);
    assert!(Node::from_text_with(&nested(2), &shallow).is_ok());
    assert!(Node::from_text_with(&nested(3), &shallow).is_err());
    assert!(Node::from_text(&"child { ".repeat(100_000)).is_err());
    assert_eq!(
        Node::from_text("depth: x").unwrap_err().to_string(),
        "1:8: Expected integer for a 32-bit unsigned field, found \"x\"."
    );
}

/// Every prefix of a valid text, and the text with bytes changed at pseudo-random places,
/// reads or fails with an error, and never panics: the reader handles text from anywhere.
#[test]
fn mangled_texts_are_errors_never_panics() {
    let text =
        crate::messages::full().to_text() + "counts [{key: 'a\\x41\\u00e9' value: -0x1}] # end";
    for end in 0..=text.len() {
        if text.is_char_boundary(end) {
            let _ = Everything::from_text(&text[..end]);
        }
    }
    let replacements = b"{}<>[]:;,#'\"\\-.0xe9fF \n";
    let mut state: u64 = 0x2545_f491_4f6c_dd1d;
    for _ in 0..20_000 {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        let mut bytes = text.clone().into_bytes();
        let at = (state % bytes.len() as u64) as usize;
        bytes[at] = replacements[(state >> 32) as usize % replacements.len()];
        if let Ok(mangled) = String::from_utf8(bytes) {
            let _ = Everything::from_text(&mangled);
        }
    }
}
