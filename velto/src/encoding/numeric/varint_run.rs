//! Packed runs of varints read from and written to plain byte blocks: one bounds check per
//! value, where reading through a buffer checks each byte and writing stages byte by byte.

use ::bytes::BufMut;

use crate::encoding::varint::encoded_len_varint;

/// A 64-bit value takes at most ten bytes.
const MAX_VARINT_LEN: usize = 10;

/// The bytes of a long run gathered before each write.
const BLOCK: usize = 128;

/// The longest run gathered in a block of its own size, which costs less to clear than a full
/// one: the paths and spans of source locations, and most runs of a few small values.
const SHORT_RUN: usize = 16;

/// Writes the varints `wires`, `payload_len` bytes in all, one after the other, a block at a
/// time.
#[inline]
pub(super) fn put_run(wires: impl Iterator<Item = u64>, payload_len: usize, buf: &mut impl BufMut) {
    // Room for a full block and the varint that passes its end.
    if payload_len <= SHORT_RUN {
        put_run_through(&mut [0u8; SHORT_RUN + MAX_VARINT_LEN], wires, buf);
    } else {
        put_run_through(&mut [0u8; BLOCK + MAX_VARINT_LEN], wires, buf);
    }
}

/// Writes the varints `wires` through `block`, written out whenever fewer than ten bytes of it
/// are left.
#[inline(always)]
fn put_run_through<const ROOM: usize>(
    block: &mut [u8; ROOM],
    wires: impl Iterator<Item = u64>,
    buf: &mut impl BufMut,
) {
    let mut len = 0;
    for wire in wires {
        len += write_varint(block, len, wire);
        if len >= ROOM - MAX_VARINT_LEN {
            buf.put_slice(&block[..len]);
            len = 0;
        }
    }
    if len > 0 {
        buf.put_slice(&block[..len]);
    }
}

/// Writes `value` at `at`, at least ten bytes before the end of `block`, and answers its length.
#[inline(always)]
fn write_varint<const ROOM: usize>(block: &mut [u8; ROOM], at: usize, value: u64) -> usize {
    if value < 0x80 {
        block[at] = value as u8;
        return 1;
    }
    // All ten bytes are written, with no branch on the length: the low 56 bits spread over
    // eight bytes in one store, the two bytes that only the longest varints need after them.
    // The next value overwrites those past this one's end.
    let window: &mut [u8; MAX_VARINT_LEN] = (&mut block[at..at + MAX_VARINT_LEN])
        .try_into()
        .expect("room for ten bytes");
    let low = spread_groups(value & LOW_56_BITS) | CONTINUATION_BITS;
    window[..8].copy_from_slice(&low.to_le_bytes());
    window[8] = (value >> 56) as u8 | 0x80;
    window[9] = (value >> 63) as u8;
    let len = encoded_len_varint(value);
    window[len - 1] &= 0x7f;
    len
}

/// The high bit of each of the eight bytes of a word.
const CONTINUATION_BITS: u64 = 0x8080_8080_8080_8080;

/// The bits that the first eight bytes of a varint hold.
const LOW_56_BITS: u64 = (1 << 56) - 1;

/// Moves the eight seven-bit groups of `value`, below 2^56, to the low seven bits of the
/// eight bytes of a word, least significant group in the lowest byte: halves of 28 bits to
/// 32-bit lanes, quarters of 14 bits to 16-bit lanes, then groups to bytes.
#[inline(always)]
fn spread_groups(value: u64) -> u64 {
    let halves = (value & 0x0fff_ffff) | (value & 0x00ff_ffff_f000_0000) << 4;
    let quarters = (halves & 0x0000_3fff_0000_3fff) | (halves & 0x0fff_c000_0fff_c000) << 2;
    (quarters & 0x007f_007f_007f_007f) | (quarters & 0x3f80_3f80_3f80_3f80) << 1
}

/// The inverse of [`spread_groups`]: the low seven bits of each byte of `word`, packed into
/// 56 bits; the bytes' high bits are dropped.
#[inline(always)]
fn gather_groups(word: u64) -> u64 {
    let quarters = (word & 0x007f_007f_007f_007f) | (word & 0x7f00_7f00_7f00_7f00) >> 1;
    let halves = (quarters & 0x0000_3fff_0000_3fff) | (quarters & 0x3fff_0000_3fff_0000) >> 2;
    (halves & 0x0fff_ffff) | (halves & 0x0fff_ffff_0000_0000) >> 4
}

/// Reads the varints of `run` into `push` up to its end or to the first one that is malformed
/// or does not end in it, and answers the number of bytes read.
#[inline]
pub(super) fn read_run(run: &[u8], mut push: impl FnMut(u64)) -> usize {
    let mut at = 0;
    while let Some((value, len)) = run.get(at..).and_then(varint_at) {
        push(value);
        at += len;
    }
    at
}

/// The varint at the start of `bytes` and its length; `None` when `bytes` is empty or ends
/// inside it, when it runs past ten bytes, or when its tenth byte carries bits beyond the 64th.
#[inline(always)]
fn varint_at(bytes: &[u8]) -> Option<(u64, usize)> {
    let first = *bytes.first()?;
    if first < 0x80 {
        return Some((u64::from(first), 1));
    }
    // Two bytes, as most lines and columns of a source location take, before the word.
    let second = *bytes.get(1)?;
    if second < 0x80 {
        return Some((u64::from(first & 0x7f) | u64::from(second) << 7, 2));
    }
    match bytes.get(..MAX_VARINT_LEN) {
        Some(window) => varint_in_window(window.try_into().expect("ten bytes")),
        None => varint_byte_by_byte(bytes),
    }
}

/// The varint at the start of ten bytes, read eight bytes at a time: its end is the first
/// byte without the high bit, found in one word, and its groups are gathered without a loop.
#[inline(always)]
pub(crate) fn varint_in_window(window: &[u8; MAX_VARINT_LEN]) -> Option<(u64, usize)> {
    let word = u64::from_le_bytes(window[..8].try_into().expect("eight bytes"));
    let ends = !word & CONTINUATION_BITS;
    if ends != 0 {
        let len = ends.trailing_zeros() as usize / 8 + 1;
        let own_bytes = word & (u64::MAX >> (64 - 8 * len));
        return Some((gather_groups(own_bytes), len));
    }
    let value = gather_groups(word) | u64::from(window[8] & 0x7f) << 56;
    if window[8] < 0x80 {
        return Some((value, 9));
    }
    // The tenth byte may only supply bit 63.
    (window[9] <= 1).then_some((value | u64::from(window[9]) << 63, MAX_VARINT_LEN))
}

/// The varint at the start of fewer than ten bytes, checking each index.
#[inline]
fn varint_byte_by_byte(bytes: &[u8]) -> Option<(u64, usize)> {
    let mut value = 0;
    for (index, &byte) in bytes.iter().enumerate() {
        value |= u64::from(byte & 0x7f) << (7 * index);
        if byte < 0x80 {
            return Some((value, index + 1));
        }
    }
    None
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::encoding::varint::encode_varint;
    use alloc::vec::Vec;

    /// The values on both sides of every width, from one byte to ten.
    fn width_edges() -> Vec<u64> {
        let mut values = vec![0, 1, u64::MAX, 1 << 63, (1 << 63) - 1];
        for groups in 1..10 {
            let first_of_width = 1u64 << (7 * groups);
            values.extend([first_of_width - 1, first_of_width, first_of_width | 0x55]);
        }
        values
    }

    /// The varints `values` one after the other, written one by one.
    fn written_one_by_one(values: &[u64]) -> Vec<u8> {
        let mut bytes = Vec::new();
        for &value in values {
            encode_varint(value, &mut bytes);
        }
        bytes
    }

    fn read_all(run: &[u8]) -> (Vec<u64>, usize) {
        let mut values = Vec::new();
        let read = read_run(run, |value| values.push(value));
        (values, read)
    }

    #[test]
    fn runs_of_every_width_match_varints_written_one_by_one() {
        let edges = width_edges();
        // Each value alone (read near the run's end, with fewer than ten bytes after its
        // start), followed by others (read a word at a time), and after a one-byte value.
        let mut runs: Vec<Vec<u64>> = edges.iter().map(|&value| vec![value]).collect();
        runs.push(edges.clone());
        runs.push(edges.iter().flat_map(|&value| [5, value]).collect());
        // Runs of 15, 16 and 17 bytes, on both sides of the short runs' block, ending in a
        // value of ten bytes, of two or of one.
        for ones in [5, 6, 7] {
            runs.push([vec![1; ones], vec![u64::MAX]].concat());
            runs.push([vec![1; ones + 8], vec![300]].concat());
            runs.push(vec![1; ones + 10]);
        }
        for values in runs {
            let expected = written_one_by_one(&values);
            let mut written = Vec::new();
            put_run(values.iter().copied(), expected.len(), &mut written);
            assert_eq!(written, expected, "{values:x?}");
            assert_eq!(read_all(&expected), (values, expected.len()));
        }
    }

    #[test]
    fn a_run_stops_before_the_first_malformed_or_unfinished_varint() {
        let ten_continued = [0xffu8; 10];
        let cases: &[(&str, &[u8], &[u64], usize)] = &[
            ("empty", &[], &[], 0),
            ("ending inside a varint", &[0x01, 0x80, 0x80], &[1], 1),
            (
                "ending inside the ninth byte",
                &[0x02, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff],
                &[2],
                1,
            ),
            (
                "eleven bytes",
                &[&[0x03][..], &ten_continued, &[0x01]].concat(),
                &[3],
                1,
            ),
            (
                "tenth byte past bit 63",
                &[&[0x04][..], &ten_continued[..9], &[0x02, 0, 0]].concat(),
                &[4],
                1,
            ),
            (
                "tenth byte of bit 63",
                &[&ten_continued[..9], &[0x01, 0x07]].concat(),
                &[u64::MAX, 7],
                11,
            ),
        ];
        for &(name, run, values, read) in cases {
            assert_eq!(read_all(run), (values.to_vec(), read), "{name}");
        }
    }
}
