//! How values are written: strings and bytes quoted with protobuf's C escapes, and floating
//! point numbers in their shortest form that reads back to the same value.

use alloc::string::String;
use core::fmt::Write;

/// Appends `bytes` in double quotes: `\n`, `\r`, `\t`, `\"`, `\'` and `\\` escaped by name,
/// every other byte outside the printable ASCII range as three octal digits.
pub(crate) fn quote_bytes(bytes: &[u8], out: &mut String) {
    out.reserve(bytes.len() + 2);
    out.push('"');
    for &byte in bytes {
        match byte {
            b'\n' => out.push_str("\\n"),
            b'\r' => out.push_str("\\r"),
            b'\t' => out.push_str("\\t"),
            b'"' => out.push_str("\\\""),
            b'\'' => out.push_str("\\'"),
            b'\\' => out.push_str("\\\\"),
            0x20..=0x7e => out.push(byte as char),
            _ => {
                out.push('\\');
                out.push((b'0' + (byte >> 6)) as char);
                out.push((b'0' + ((byte >> 3) & 7)) as char);
                out.push((b'0' + (byte & 7)) as char);
            }
        }
    }
    out.push('"');
}

/// Appends `value` as the fewest significant digits that read back to it, in the layout of
/// C's `%g`: plain digits for exponents from -4 up to the type's precision (15 digits for a
/// `double`, 6 for a `float`, or 17 and 9 when the digits need more), else `d.ddde+XX`;
/// `inf`, `-inf` and `nan` for the values that have no digits.
pub(crate) fn float(value: f64, digits_in_type: (usize, usize), out: &mut String) {
    if value.is_nan() {
        out.push_str("nan");
        return;
    }
    if value.is_infinite() {
        out.push_str(if value < 0.0 { "-inf" } else { "inf" });
        return;
    }
    let mut scientific = String::new();
    // `{:e}` writes the shortest digits that read back: `-1.25e-7`, `5e0`.
    let _ = write!(scientific, "{value:e}");
    write_g(&scientific, digits_in_type, out);
}

/// Appends a `float` (`f32`) value as [`float`] does, with a `float`'s precision.
pub(crate) fn float32(value: f32, out: &mut String) {
    if !value.is_finite() {
        return float(f64::from(value), (6, 9), out);
    }
    let mut scientific = String::new();
    let _ = write!(scientific, "{value:e}");
    write_g(&scientific, (6, 9), out);
}

/// Lays out the shortest digits of `scientific` (`{:e}` form) as `%g` does.
fn write_g(scientific: &str, (short, long): (usize, usize), out: &mut String) {
    let (mantissa, exponent) = scientific.split_once('e').unwrap_or((scientific, "0"));
    let exponent: i32 = exponent.parse().unwrap_or(0);
    let (sign, mantissa) = match mantissa.strip_prefix('-') {
        Some(rest) => ("-", rest),
        None => ("", mantissa),
    };
    let digits: String = mantissa.chars().filter(|c| *c != '.').collect();
    let precision = if digits.len() <= short { short } else { long } as i32;
    out.push_str(sign);
    if exponent < -4 || exponent >= precision {
        out.push_str(&digits[..1]);
        if digits.len() > 1 {
            out.push('.');
            out.push_str(&digits[1..]);
        }
        let _ = write!(
            out,
            "e{}{:02}",
            if exponent < 0 { '-' } else { '+' },
            exponent.unsigned_abs()
        );
    } else if exponent < 0 {
        out.push_str("0.");
        for _ in 0..(-exponent - 1) {
            out.push('0');
        }
        out.push_str(&digits);
    } else {
        let whole = exponent as usize + 1;
        if digits.len() <= whole {
            out.push_str(&digits);
            for _ in digits.len()..whole {
                out.push('0');
            }
        } else {
            out.push_str(&digits[..whole]);
            out.push('.');
            out.push_str(&digits[whole..]);
        }
    }
}
