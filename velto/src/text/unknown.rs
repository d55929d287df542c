//! Unknown fields in the text format, written as protobuf writes them: each by its number, a
//! varint in decimal, a fixed-width value in hexadecimal (`0x0000002a`), a length-delimited
//! value as a nested message when its bytes read as one and as a quoted string otherwise, and
//! a group as a nested message.

use alloc::vec::Vec;
use core::fmt::Write;

use super::{format, Printer};
use crate::UnknownFields;

/// How deep nested messages and groups inside unknown fields are written; deeper bytes are
/// written as strings.
const DEPTH_LIMIT: u32 = 64;

enum Value<'a> {
    Varint(u64),
    Fixed32(u32),
    Fixed64(u64),
    Delimited(&'a [u8]),
    Group(Vec<(u32, Value<'a>)>),
}

/// Writes every field of `fields`, in arrival order, unless the options leave them out.
pub fn print(p: &mut Printer<'_>, fields: &UnknownFields) {
    if !p.writes_unknown_fields() {
        return;
    }
    for (_, _, bytes) in fields.iter() {
        // The runtime kept the field whole, so it reads back; a field that somehow does not is
        // left out rather than written half.
        if let Some(parsed) = read_fields(bytes, 0, None) {
            print_fields(p, &parsed, 0);
        }
    }
}

fn print_fields(p: &mut Printer<'_>, fields: &[(u32, Value<'_>)], depth: u32) {
    let mut name = alloc::string::String::new();
    for (number, value) in fields {
        name.clear();
        let _ = write!(name, "{number}");
        match value {
            Value::Varint(v) => scalar(p, &name, |out| {
                let _ = write!(out, "{v}");
            }),
            Value::Fixed32(v) => scalar(p, &name, |out| {
                let _ = write!(out, "0x{v:08x}");
            }),
            Value::Fixed64(v) => scalar(p, &name, |out| {
                let _ = write!(out, "0x{v:016x}");
            }),
            Value::Delimited(bytes) => match nested(bytes, depth) {
                Some(inner) => {
                    p.open(&name);
                    print_fields(p, &inner, depth + 1);
                    p.close();
                }
                None => scalar(p, &name, |out| format::quote_bytes(bytes, out)),
            },
            Value::Group(inner) => {
                p.open(&name);
                print_fields(p, inner, depth + 1);
                p.close();
            }
        }
    }
}

fn scalar(p: &mut Printer<'_>, name: &str, value: impl FnOnce(&mut alloc::string::String)) {
    p.begin_scalar(name);
    value(p.out());
    p.end_scalar();
}

/// The fields of a length-delimited value that reads as a message, or `None`.
fn nested(bytes: &[u8], depth: u32) -> Option<Vec<(u32, Value<'_>)>> {
    if bytes.is_empty() || depth >= DEPTH_LIMIT {
        return None;
    }
    read_fields(bytes, depth + 1, None)
}

fn varint(bytes: &mut &[u8]) -> Option<u64> {
    let mut value = 0u64;
    for shift in (0..70).step_by(7) {
        let (&byte, rest) = bytes.split_first()?;
        *bytes = rest;
        if shift == 63 && byte > 1 {
            return None;
        }
        value |= u64::from(byte & 0x7f) << shift;
        if byte < 0x80 {
            return Some(value);
        }
    }
    None
}

fn take<'a>(bytes: &mut &'a [u8], len: usize) -> Option<&'a [u8]> {
    if bytes.len() < len {
        return None;
    }
    let (head, rest) = bytes.split_at(len);
    *bytes = rest;
    Some(head)
}

/// The fields of `bytes`, all of them, or `None` when they do not read as fields. Inside a
/// group (`group` its number) the fields end at its end-group key.
fn read_fields<'a>(
    mut bytes: &'a [u8],
    depth: u32,
    group: Option<u32>,
) -> Option<Vec<(u32, Value<'a>)>> {
    read_into(&mut bytes, depth, group).filter(|_| group.is_some() || bytes.is_empty())
}

fn read_into<'a>(
    bytes: &mut &'a [u8],
    depth: u32,
    group: Option<u32>,
) -> Option<Vec<(u32, Value<'a>)>> {
    let mut fields = Vec::new();
    while !bytes.is_empty() {
        let key = varint(bytes)?;
        let number = u32::try_from(key >> 3)
            .ok()
            .filter(|n| (1..=536_870_911).contains(n))?;
        let value = match key & 7 {
            0 => Value::Varint(varint(bytes)?),
            1 => Value::Fixed64(u64::from_le_bytes(take(bytes, 8)?.try_into().ok()?)),
            2 => {
                let len = usize::try_from(varint(bytes)?).ok()?;
                Value::Delimited(take(bytes, len)?)
            }
            3 if depth < DEPTH_LIMIT => Value::Group(read_into(bytes, depth + 1, Some(number))?),
            4 if group == Some(number) => return Some(fields),
            5 => Value::Fixed32(u32::from_le_bytes(take(bytes, 4)?.try_into().ok()?)),
            _ => return None,
        };
        fields.push((number, value));
    }
    // A group's bytes ended before its end-group key.
    group.is_none().then_some(fields)
}
