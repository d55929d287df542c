//! Numeric types written as varints.

use ::bytes::{Buf, BufMut};
use alloc::vec::Vec;

use super::{varint_run, Numeric};
use crate::encoding::field_head::FieldHead;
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
                values.reserve(count_varints(run));
                varint_run::read_run(run, |wire| values.push($from_wire(wire)))
            }

            #[inline]
            fn put_run(values: &[$ty], buf: &mut impl BufMut) {
                varint_run::put_run(values.iter().map(|&value| $to_wire(value)), buf);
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

/// The number of varints in a packed run, or more if the run is malformed, but never more
/// than its bytes: every varint ends in the one byte of it that is below 128.
#[inline]
fn count_varints(run: &[u8]) -> usize {
    run.iter().filter(|&&byte| byte < 0x80).count()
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
