//! The escapes of quoted strings in the text format: `\a \b \f \n \r \t \v \\ \? \' \"`, octal
//! `\N`, `\NN`, `\NNN`, hexadecimal `\xH`, `\xHH`, and the code points `\uHHHH` and
//! `\UHHHHHHHH`, written as UTF-8 (a surrogate pair written as two `\u` escapes is one code
//! point).

use alloc::vec::Vec;

/// Appends the bytes of the string body `text` (without its quotes) to `out`; an error text
/// for an escape that the format does not have.
pub(crate) fn append(text: &str, out: &mut Vec<u8>) -> Result<(), &'static str> {
    let bytes = text.as_bytes();
    let mut i = 0;
    while i < bytes.len() {
        if bytes[i] != b'\\' {
            out.push(bytes[i]);
            i += 1;
            continue;
        }
        let Some(&escape) = bytes.get(i + 1) else {
            return Err("Invalid escape sequence in string literal.");
        };
        i += 2;
        let simple = match escape {
            b'a' => Some(0x07),
            b'b' => Some(0x08),
            b'f' => Some(0x0c),
            b'n' => Some(b'\n'),
            b'r' => Some(b'\r'),
            b't' => Some(b'\t'),
            b'v' => Some(0x0b),
            b'\\' | b'?' | b'\'' | b'"' => Some(escape),
            _ => None,
        };
        if let Some(byte) = simple {
            out.push(byte);
            continue;
        }
        match escape {
            b'0'..=b'7' => {
                let (value, used) = digits(&bytes[i - 1..], 8, 3);
                // Three octal digits reach 0o777; the byte keeps the low eight bits, as
                // protobuf's own parser does.
                out.push(value as u8);
                i += used - 1;
            }
            b'x' | b'X' => {
                let (value, used) = digits(&bytes[i..], 16, 2);
                if used == 0 {
                    return Err("Expected hex digits for escape sequence.");
                }
                out.push(value as u8);
                i += used;
            }
            b'u' | b'U' => {
                let width = if escape == b'u' { 4 } else { 8 };
                let (mut code, used) = digits(&bytes[i..], 16, width);
                if used != width {
                    return Err("Expected four hex digits for \\u escape sequence.");
                }
                i += used;
                if (0xd800..0xdc00).contains(&code) {
                    if let Some(low) = trailing_surrogate(&bytes[i..]) {
                        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                        i += 6;
                    }
                }
                if code > 0x10ffff {
                    return Err("Expected eight hex digits up to 10ffff for \\U escape sequence");
                }
                push_utf8(code, out);
            }
            _ => return Err("Invalid escape sequence in string literal."),
        }
    }
    Ok(())
}

/// The value of up to `max` digits of `radix` at the start of `bytes`, and how many there were.
fn digits(bytes: &[u8], radix: u32, max: usize) -> (u32, usize) {
    let mut value = 0;
    let mut used = 0;
    while used < max {
        match bytes.get(used).and_then(|&b| (b as char).to_digit(radix)) {
            Some(digit) => value = value * radix + digit,
            None => break,
        }
        used += 1;
    }
    (value, used)
}

/// The low surrogate of a `\uDC00`..`\uDFFF` escape at the start of `bytes`.
fn trailing_surrogate(bytes: &[u8]) -> Option<u32> {
    if bytes.len() < 6 || bytes[0] != b'\\' || bytes[1] != b'u' {
        return None;
    }
    let (code, used) = digits(&bytes[2..], 16, 4);
    (used == 4 && (0xdc00..0xe000).contains(&code)).then_some(code)
}

/// Writes `code` as UTF-8; a lone surrogate is written in the same three-byte form, which only
/// a `bytes` field can hold.
fn push_utf8(code: u32, out: &mut Vec<u8>) {
    match code {
        0..=0x7f => out.push(code as u8),
        0x80..=0x7ff => out.extend([0xc0 | (code >> 6) as u8, 0x80 | (code & 0x3f) as u8]),
        0x800..=0xffff => out.extend([
            0xe0 | (code >> 12) as u8,
            0x80 | ((code >> 6) & 0x3f) as u8,
            0x80 | (code & 0x3f) as u8,
        ]),
        _ => out.extend([
            0xf0 | (code >> 18) as u8,
            0x80 | ((code >> 12) & 0x3f) as u8,
            0x80 | ((code >> 6) & 0x3f) as u8,
            0x80 | (code & 0x3f) as u8,
        ]),
    }
}
