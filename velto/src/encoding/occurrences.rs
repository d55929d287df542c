//! How many occurrences of a length-delimited field the rest of a message holds, read ahead
//! without decoding: the first occurrence of a map field or of a repeated message field into an
//! empty container sizes the container once, in place of one that grows (and, for a hash map,
//! rehashes) as occurrences arrive.

use ::bytes::Buf;

use super::varint::decode_varint;
use super::wire_type::WireType;
use super::DecodeContext;

/// The number of occurrences of length-delimited field `tag` that follow in the message whose
/// fields `buf` is being read for, counting the one whose key was just read, bounded so that
/// that many values of type `T` take at most `ROOM_PER_BYTE` times the bytes of the occurrences
/// counted: input of many empty or repeated occurrences cannot make a container allocate far
/// beyond its own size. Only the current chunk and only the message's own bytes are read, so a
/// count costs one pass over the message at most; inside a group, whose end is not known,
/// there is no count.
pub(crate) fn occurrences_ahead<T>(tag: u32, buf: &impl Buf, ctx: DecodeContext) -> Option<usize> {
    let left = ctx.left_in_message(buf.remaining())?;
    let chunk = buf.chunk();
    let (count, bytes) = count_ahead(tag, &chunk[..chunk.len().min(left)]);
    let size = core::mem::size_of::<T>().max(1);
    Some(count.min(bytes.saturating_mul(ROOM_PER_BYTE) / size))
}

/// The most bytes of room that [`occurrences_ahead`] allows per byte of the occurrences it
/// counted.
const ROOM_PER_BYTE: usize = 8;

/// The number of whole occurrences of length-delimited field `tag` in `fields`, which begins
/// with the first one's length and goes on with whole fields, and the bytes that they take.
/// Other fields are stepped over; counting stops at a group, at a malformed field and at a
/// field that runs past the end of `fields`.
///
/// It walks the fields by index over the one slice: the count runs once per container and
/// message over all of the message's fields.
fn count_ahead(tag: u32, fields: &[u8]) -> (usize, usize) {
    let own_key = u64::from(tag) << 3 | WireType::LengthDelimited as u64;
    let Some(mut field_start) = value_end(own_key, fields, 0) else {
        return (0, 0);
    };
    let (mut count, mut bytes) = (1, field_start);
    while let Some((key, value_start, field_end)) = field_at(fields, field_start) {
        if key == own_key {
            count += 1;
            bytes += field_end - value_start;
        }
        field_start = field_end;
    }
    (count, bytes)
}

/// The key of the whole field that starts at index `start` of `fields`, where its value starts
/// and where the field ends; `None` for a group, a malformed field or one that does not lie
/// whole in `fields`.
#[inline(always)]
fn field_at(fields: &[u8], start: usize) -> Option<(u64, usize, usize)> {
    // The field that a count steps over most: a length-delimited one with a one-byte key
    // and a one-byte length, read with one bounds check and told by one test of the pair
    // (both high bits clear, the key's wire type 2).
    if let Some(&[key, len]) = fields.get(start..start + 2) {
        if u16::from_le_bytes([key, len]) & 0x8087 == WireType::LengthDelimited as u16 {
            let end = start + 2 + usize::from(len);
            return (end <= fields.len()).then_some((u64::from(key), start + 1, end));
        }
    }
    let (key, value_start) = varint_at(fields, start)?;
    Some((key, value_start, value_end(key, fields, value_start)?))
}

/// Where the value of a field with key `key` that starts at index `start` of `fields` ends;
/// `None` for a group, a malformed value or one that does not lie whole in `fields`.
#[inline(always)]
fn value_end(key: u64, fields: &[u8], start: usize) -> Option<usize> {
    let end = match key & 7 {
        0 => varint_at(fields, start)?.1,
        1 => start + 8,
        2 => {
            let (len, after_len) = varint_at(fields, start)?;
            after_len.checked_add(usize::try_from(len).ok()?)?
        }
        5 => start + 4,
        _ => return None,
    };
    (end <= fields.len()).then_some(end)
}

/// The varint at index `at` of `fields` and the index after it; `None` where it is malformed
/// or runs past the end.
#[inline(always)]
fn varint_at(fields: &[u8], at: usize) -> Option<(u64, usize)> {
    let first = *fields.get(at)?;
    if first < 0x80 {
        return Some((u64::from(first), at + 1));
    }
    let mut rest = &fields[at..];
    let value = decode_varint(&mut rest).ok()?;
    Some((value, fields.len() - rest.len()))
}

#[cfg(test)]
mod tests {
    use alloc::vec::Vec;

    use super::*;

    /// A length-delimited value of `len` bytes, after its length.
    fn payload(len: u8) -> Vec<u8> {
        let mut bytes = alloc::vec![len];
        bytes.resize(1 + usize::from(len), 0);
        bytes
    }

    #[test]
    fn occurrences_are_counted_over_other_fields_up_to_a_group_or_a_broken_field() {
        let key = [0x1a]; // field 3, length-delimited
        let (four, six) = (payload(4), payload(6));
        let other_message = [&[0x22u8][..], &four].concat(); // field 4, length-delimited
        let other_varint = [0x28, 0x96, 0x01]; // field 5, varint 150
        let other_fixed = [0x31, 0, 0, 0, 0, 0, 0, 0, 0]; // field 6, eight bytes
        let joined = |parts: &[&[u8]]| parts.concat();
        let cases: [(&str, Vec<u8>, (usize, usize)); 7] = [
            ("one occurrence", joined(&[&four]), (1, 5)),
            ("three", joined(&[&four, &key, &six, &key, &four]), (3, 17)),
            (
                "between other fields",
                joined(&[
                    &four,
                    &other_message,
                    &other_varint,
                    &key,
                    &six,
                    &other_fixed,
                ]),
                (2, 12),
            ),
            (
                "then a group",
                joined(&[&four, &[0x2b], &key, &four]),
                (1, 5),
            ),
            ("then the key alone", joined(&[&four, &key]), (1, 5)),
            (
                "then a truncated one",
                joined(&[&four, &key, &six[..4]]),
                (1, 5),
            ),
            ("a malformed length", alloc::vec![0xff; 12], (0, 0)),
        ];
        for (what, bytes, expected) in cases {
            assert_eq!(count_ahead(3, &bytes), expected, "{what}");
        }
    }

    #[test]
    fn the_count_stays_inside_the_message_and_the_room_inside_its_bytes() {
        let mut bytes = Vec::new();
        for _ in 0..10_000 {
            bytes.extend_from_slice(&[0x00, 0x1a]);
        }
        let whole = DecodeContext::default().in_message_ending_at(0);
        let large = occurrences_ahead::<[u64; 16]>(3, &&bytes[..], whole).unwrap();
        assert!(large > 0);
        assert!(
            large * 128 <= ROOM_PER_BYTE * bytes.len(),
            "{large} values of 128 bytes"
        );
        assert_eq!(occurrences_ahead::<u8>(3, &&bytes[..], whole), Some(10_000));

        // The message ends after its first four occurrences: what follows is the enclosing one's.
        let short = DecodeContext::default().in_message_ending_at(bytes.len() - 8);
        assert_eq!(occurrences_ahead::<u8>(3, &&bytes[..], short), Some(4));

        let group = DecodeContext::default().in_group();
        assert_eq!(occurrences_ahead::<u8>(3, &&bytes[..], group), None);
    }
}
