//! Finds an item's name in the text that the compiler hands a derive.

/// The identifier after the first `struct`, `enum` or `union` keyword outside brackets and
/// string literals of `text` (an item as `TokenStream::to_string` renders it), if any.
pub fn item_name(text: &str) -> Option<&str> {
    let bytes = text.as_bytes();
    let mut depth = 0usize;
    let mut i = 0;
    let mut after_keyword = false;
    while i < bytes.len() {
        match bytes[i] {
            b'"' => i = end_of_string(bytes, i + 1),
            b'[' | b'(' | b'{' => depth += 1,
            b']' | b')' | b'}' => depth = depth.saturating_sub(1),
            c if depth == 0 && is_ident_byte(c) => {
                let start = i;
                while i < bytes.len() && is_ident_byte(bytes[i]) {
                    i += 1;
                }
                let word = &text[start..i];
                if after_keyword {
                    return Some(word);
                }
                after_keyword = matches!(word, "struct" | "enum" | "union");
                continue;
            }
            _ => {}
        }
        i += 1;
    }
    None
}

/// The index of the closing quote of the string literal whose content starts at `i`.
fn end_of_string(bytes: &[u8], mut i: usize) -> usize {
    while i < bytes.len() && bytes[i] != b'"' {
        i += if bytes[i] == b'\\' { 2 } else { 1 };
    }
    i
}

fn is_ident_byte(c: u8) -> bool {
    c.is_ascii_alphanumeric() || c == b'_'
}

#[cfg(test)]
mod tests {
    use super::item_name;

    #[test]
    fn names_the_item_after_its_keyword() {
        let cases = [
            ("#[repr(i32)] pub enum E7 { V0 = 0, }", Some("E7")),
            (
                "#[doc = \" an enum \\\" struct X\"] pub struct S3 {}",
                Some("S3"),
            ),
            (
                "pub(crate) struct T { #[velto(enumeration = \"Status\")] f: i32 }",
                Some("T"),
            ),
            ("pub struct", None),
        ];
        for (text, name) in cases {
            assert_eq!(item_name(text), name, "{text}");
        }
    }
}
