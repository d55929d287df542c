//! The wire format: varints and keys, one codec module per field type, and the skipping of
//! unknown fields.
//!
//! Each scalar module (`int32`, `string`, `bytes`, ...) offers the same functions:
//! `encode(tag, &value, buf)`, `merge(wire_type, &mut value, buf, ctx)`,
//! `encoded_len(tag, &value)` and their `_repeated` forms over lists of values; the numeric
//! modules add `encode_packed` and `encoded_len_packed`, and their `merge_repeated` reads
//! packed and unpacked input alike. [`message`] and [`group`] do the same for nested
//! messages; `btree_map` and `hash_map` (with `std`) take the key's and the value's codec functions
//! as function values.

mod context;
mod field_head;
mod key;
pub(crate) mod length_delimited;
mod map;
mod numeric;
mod occurrences;
mod repeated;
mod skip;
mod varint;

pub mod btree_map;
pub mod bytes;
pub mod closed_enum;
pub mod group;
#[cfg(feature = "std")]
pub mod hash_map;
#[doc(hidden)]
pub mod length_cache;
pub mod message;
pub mod string;
pub mod wire_type;

pub use context::DecodeContext;
pub use key::{decode_key, encode_key, key_len};
#[doc(hidden)]
pub use repeated::reserve_run;
pub use skip::{skip_field, skip_field_into};
pub use varint::{decode_varint, encode_varint, encoded_len_varint};

use numeric::numeric_module;

numeric_module!(
    double,
    f64,
    numeric::Double,
    "The codec of `double` fields: eight little-endian bytes."
);
numeric_module!(
    float,
    f32,
    numeric::Float,
    "The codec of `float` fields: four little-endian bytes."
);
numeric_module!(
    int32,
    i32,
    numeric::Int32,
    "The codec of `int32` and enumeration fields: a varint, ten bytes for negative values."
);
numeric_module!(
    int64,
    i64,
    numeric::Int64,
    "The codec of `int64` fields: a varint, ten bytes for negative values."
);
numeric_module!(
    uint32,
    u32,
    numeric::Uint32,
    "The codec of `uint32` fields: a varint."
);
numeric_module!(
    uint64,
    u64,
    numeric::Uint64,
    "The codec of `uint64` fields: a varint."
);
numeric_module!(
    sint32,
    i32,
    numeric::Sint32,
    "The codec of `sint32` fields: a zigzag-encoded varint, short for small negative values."
);
numeric_module!(
    sint64,
    i64,
    numeric::Sint64,
    "The codec of `sint64` fields: a zigzag-encoded varint, short for small negative values."
);
numeric_module!(
    fixed32,
    u32,
    numeric::Fixed32,
    "The codec of `fixed32` fields: four little-endian bytes."
);
numeric_module!(
    fixed64,
    u64,
    numeric::Fixed64,
    "The codec of `fixed64` fields: eight little-endian bytes."
);
numeric_module!(
    sfixed32,
    i32,
    numeric::Sfixed32,
    "The codec of `sfixed32` fields: four little-endian bytes."
);
numeric_module!(
    sfixed64,
    i64,
    numeric::Sfixed64,
    "The codec of `sfixed64` fields: eight little-endian bytes."
);
numeric_module!(
    bool,
    bool,
    numeric::Bool,
    "The codec of `bool` fields: a varint 0 or 1; any non-zero varint reads as `true`."
);
