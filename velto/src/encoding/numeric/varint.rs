//! Numeric types written as varints.

use ::bytes::{Buf, BufMut};
use alloc::vec::Vec;

use super::{varint_run, Numeric};
use crate::encoding::field_head::FieldHead;
use crate::encoding::repeated::make_room;
use crate::encoding::varint::{decode_varint, encoded_len_varint};
use crate::encoding::wire_type::WireType;
use crate::DecodeError;

/// Defines the layout `$name` for `$ty`, stored as the varint `$to_wire(value)` and read
/// back as `$from_wire(varint)`.
macro_rules! varint_layout {
    ($name:ident, $ty:ty, $to_wire:expr, $from_wire:expr) => {
        pub(crate) struct $name;

        impl Numeric for $name {
            type Value = $ty;
            const WIRE_TYPE: WireType = WireType::Varint;
            const FIXED_WIDTH: bool = false;

            #[inline]
            fn put_after(head: FieldHead, value: $ty, buf: &mut impl BufMut) {
                head.put_with_varint($to_wire(value), buf);
            }

            #[inline]
            fn get(buf: &mut impl Buf) -> Result<$ty, DecodeError> {
                decode_varint(buf).map($from_wire)
            }

            #[inline]
            fn len(value: $ty) -> usize {
                encoded_len_varint($to_wire(value))
            }

            #[inline]
            fn extend_from_run(values: &mut Vec<$ty>, run: &[u8]) -> usize {
                make_room(values, count_varints(run));
                varint_run::read_run(run, |wire| values.push($from_wire(wire)))
            }

            #[inline]
            fn put_run(values: &[$ty], payload_len: usize, buf: &mut impl BufMut) {
                let wires = values.iter().map(|&value| $to_wire(value));
                varint_run::put_run(wires, payload_len, buf);
            }
        }
    };
}

// Negative `int32` values are sign-extended to 64 bits, so they always take ten bytes;
// reading keeps the low 32 bits, as every implementation does.
varint_layout!(Int32, i32, |v: i32| i64::from(v) as u64, |w: u64| w as i32);
varint_layout!(Int64, i64, |v: i64| v as u64, |w: u64| w as i64);
varint_layout!(Uint32, u32, u64::from, |w: u64| w as u32);
varint_layout!(Uint64, u64, |v: u64| v, |w: u64| w);
varint_layout!(Sint32, i32, zigzag32, unzigzag32);
varint_layout!(Sint64, i64, zigzag64, unzigzag64);
varint_layout!(Bool, bool, u64::from, |w: u64| w != 0);

/// The length below which a packed run's varints are counted one byte at a time.
const SHORT_RUN: usize = 32;

/// The number of varints in a packed run, or more if the run is malformed, but never more
/// than its bytes: every varint ends in the one byte of it that is below 128.
#[inline]
fn count_varints(run: &[u8]) -> usize {
    // A short run, such as a path or a span of a source location, is counted byte by byte;
    // a long one in byte-wide sums over blocks that cannot overflow them, which the compiler
    // turns into vector compares.
    if run.len() < SHORT_RUN {
        return run.iter().filter(|&&byte| byte < 0x80).count();
    }
    run.chunks(usize::from(u8::MAX))
        .map(|block| {
            let ends = block.iter().map(|&byte| u8::from(byte < 0x80));
            usize::from(ends.fold(0u8, u8::wrapping_add))
        })
        .sum()
}

/// Maps signed values to unsigned ones so that small magnitudes stay short:
/// 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
#[inline]
fn zigzag32(value: i32) -> u64 {
    u64::from(((value << 1) ^ (value >> 31)) as u32)
}

#[inline]
fn unzigzag32(wire: u64) -> i32 {
    let value = wire as u32;
    ((value >> 1) as i32) ^ -((value & 1) as i32)
}

#[inline]
fn zigzag64(value: i64) -> u64 {
    ((value << 1) ^ (value >> 63)) as u64
}

#[inline]
fn unzigzag64(wire: u64) -> i64 {
    ((wire >> 1) as i64) ^ -((wire & 1) as i64)
}

#[cfg(test)]
mod tests {
    use super::count_varints;
    use alloc::vec::Vec;

    #[test]
    fn varints_are_counted_by_their_last_bytes_across_the_counting_blocks() {
        for len in [0, 1, 31, 32, 254, 255, 256, 510, 511, 1000] {
            // Varints of one, two and three bytes in turn: every third byte of six ends one.
            let run: Vec<u8> = [0x01, 0x81, 0x02, 0x81, 0x81, 0x03]
                .iter()
                .copied()
                .cycle()
                .take(len)
                .collect();
            let expected = run.iter().filter(|&&byte| byte < 0x80).count();
            assert_eq!(count_varints(&run), expected, "{len} bytes");
        }
        assert_eq!(count_varints(&[0x7f; 300]), 300);
        assert_eq!(count_varints(&[0x80; 300]), 0);
    }
}
