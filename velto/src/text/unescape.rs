//! The escapes of quoted strings in the text format: `\a \b \f \n \r \t \v \\ \? \' \"`, octal
//! `\N`, `\NN`, `\NNN`, hexadecimal `\xH`, `\xHH`, and the code points `\uHHHH` and
//! `\UHHHHHHHH`, written as UTF-8. A surrogate (`\ud800` to `\udfff`) is no code point, alone
//! or in a pair, and is refused as protobuf's parser refuses it.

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
                let (code, used) = digits(&bytes[i..], 16, width);
                if used != width {
                    return Err("Expected four hex digits for \\u escape sequence.");
                }
                i += used;
                let Some(c) = char::from_u32(code) else {
                    return Err("Invalid Unicode code point in escape sequence: a surrogate or past 10ffff.");
                };
                let mut utf8 = [0; 4];
                out.extend_from_slice(c.encode_utf8(&mut utf8).as_bytes());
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
