//! Packed runs of varints read from and written to plain byte blocks: one bounds check per
//! value, where reading through a buffer checks each byte and writing stages byte by byte.

use ::bytes::BufMut;

use crate::encoding::varint::encoded_len_varint;

/// A 64-bit value takes at most ten bytes.
const MAX_VARINT_LEN: usize = 10;

/// The bytes of a run gathered before each write.
const BLOCK: usize = 128;

/// Writes the varints `wires` one after the other, a block at a time.
#[inline]
pub(super) fn put_run(wires: impl Iterator<Item = u64>, buf: &mut impl BufMut) {
    // Room for a full block and the varint that passes its end.
    let mut block = [0u8; BLOCK + MAX_VARINT_LEN];
    let mut len = 0;
    for wire in wires {
        len += write_varint(&mut block, len, wire);
        if len >= BLOCK {
            buf.put_slice(&block[..len]);
            len = 0;
        }
    }
    if len > 0 {
        buf.put_slice(&block[..len]);
    }
}

/// Writes `value` at `at`, below `BLOCK`, and answers its length.
#[inline(always)]
fn write_varint(block: &mut [u8; BLOCK + MAX_VARINT_LEN], at: usize, value: u64) -> usize {
    if value < 0x80 {
        block[at] = value as u8;
        return 1;
    }
    // All ten bytes are written, with no branch on the length; the next value overwrites those
    // past its end.
    let window: &mut [u8; MAX_VARINT_LEN] = (&mut block[at..at + MAX_VARINT_LEN])
        .try_into()
        .expect("room for ten bytes");
    *window = continued_groups(value);
    let len = encoded_len_varint(value);
    window[len - 1] &= 0x7f;
    len
}

/// The ten seven-bit groups of `value`, least significant first, each with the continuation
/// bit set.
#[inline(always)]
fn continued_groups(value: u64) -> [u8; MAX_VARINT_LEN] {
    let mut groups = [0u8; MAX_VARINT_LEN];
    let mut index = 0;
    while index < MAX_VARINT_LEN {
        groups[index] = (value >> (7 * index)) as u8 | 0x80;
        index += 1;
    }
    groups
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
    let mut value = u64::from(first & 0x7f);
    for index in 1..MAX_VARINT_LEN {
        let byte = *bytes.get(index)?;
        value |= u64::from(byte & 0x7f) << (7 * index);
        if byte < 0x80 {
            return (index < MAX_VARINT_LEN - 1 || byte <= 1).then_some((value, index + 1));
        }
    }
    None
}
