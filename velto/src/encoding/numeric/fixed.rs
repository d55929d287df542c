//! Numeric types written as four or eight little-endian bytes.

use ::bytes::{Buf, BufMut};
use alloc::vec::Vec;

use super::Numeric;
use crate::encoding::field_head::FieldHead;
use crate::encoding::wire_type::WireType;
use crate::DecodeError;

/// Defines the layout `$name` for `$ty`: `$size` little-endian bytes of wire type `$wire_type`,
/// read by `Buf::$get`.
macro_rules! fixed_layout {
    ($name:ident, $ty:ty, $size:literal, $wire_type:ident, $get:ident) => {
        pub(crate) struct $name;

        impl Numeric for $name {
            type Value = $ty;
            const WIRE_TYPE: WireType = WireType::$wire_type;
            const FIXED_WIDTH: bool = true;

            #[inline]
            fn put_after(head: FieldHead, value: $ty, buf: &mut impl BufMut) {
                head.with_bytes(value.to_le_bytes()).put(buf);
            }

            #[inline]
            fn get(buf: &mut impl Buf) -> Result<$ty, DecodeError> {
                if buf.remaining() < $size {
                    return Err(DecodeError::new(concat!(
                        "buffer underflow: fewer than ",
                        $size,
                        " bytes left for a fixed-width value"
                    )));
                }
                Ok(buf.$get())
            }

            #[inline]
            fn len(_value: $ty) -> usize {
                $size
            }

            #[inline]
            fn extend_from_run(values: &mut Vec<$ty>, run: &[u8]) -> usize {
                let whole = run.len() / $size * $size;
                values.extend(run[..whole].chunks_exact($size).map(|bytes| {
                    <$ty>::from_le_bytes(bytes.try_into().expect(concat!($size, " bytes")))
                }));
                whole
            }

            /// A value's memory is its wire form on a little-endian target: the run is written
            /// whole through a byte view of the values.
            #[cfg(target_endian = "little")]
            #[inline]
            fn put_run(values: &[$ty], _payload_len: usize, buf: &mut impl BufMut) {
                buf.put_slice(bytemuck::cast_slice(values));
            }

            /// A block of values converted to their bytes and written at once.
            #[cfg(not(target_endian = "little"))]
            #[inline]
            fn put_run(values: &[$ty], _payload_len: usize, buf: &mut impl BufMut) {
                let mut block = [0u8; FIXED_BLOCK];
                for group in values.chunks(FIXED_BLOCK / $size) {
                    let bytes = &mut block[..group.len() * $size];
                    for (out, value) in bytes.chunks_exact_mut($size).zip(group) {
                        out.copy_from_slice(&value.to_le_bytes());
                    }
                    buf.put_slice(bytes);
                }
            }
        }
    };
}

/// The bytes of a packed run of fixed-width values converted before each write.
#[cfg(not(target_endian = "little"))]
const FIXED_BLOCK: usize = 1024;

fixed_layout!(Fixed32, u32, 4, ThirtyTwoBit, get_u32_le);
fixed_layout!(Fixed64, u64, 8, SixtyFourBit, get_u64_le);
fixed_layout!(Sfixed32, i32, 4, ThirtyTwoBit, get_i32_le);
fixed_layout!(Sfixed64, i64, 8, SixtyFourBit, get_i64_le);
fixed_layout!(Float, f32, 4, ThirtyTwoBit, get_f32_le);
fixed_layout!(Double, f64, 8, SixtyFourBit, get_f64_le);
