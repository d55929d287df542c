//! Values of `Scalars` that set every field to an extreme: the smallest and the largest value
//! of each type, the float values that compare unlike their bits (negative zero, NaN), and
//! texts and bytes that need escapes or are not ASCII.

use velto::bytes::Bytes;

use crate::messages::Scalars;

/// A float NaN with a payload of its own, which only a comparison by bits tells apart.
pub const NAN_BITS_32: u32 = 0x7fc0_1234;
pub const NAN_BITS_64: u64 = 0x7ff8_0000_0000_1234;

/// Every field at its smallest value, or its most awkward: -0.0, empty texts, unset
/// optionals set to zero (which an optional still writes).
pub fn minimums() -> Scalars {
    Scalars {
        double: -0.0,
        float: f32::MIN,
        int32: i32::MIN,
        int64: i64::MIN,
        uint32: 1,
        uint64: 1,
        sint32: i32::MIN,
        sint64: i64::MIN,
        fixed32: 1,
        fixed64: 1,
        sfixed32: i32::MIN,
        sfixed64: i64::MIN,
        bool: true,
        string: "\0".into(),
        bytes: vec![0],
        color: -1,

        opt_double: Some(0.0),
        opt_float: Some(-0.0),
        opt_int32: Some(0),
        opt_int64: Some(0),
        opt_uint32: Some(0),
        opt_uint64: Some(0),
        opt_sint32: Some(0),
        opt_sint64: Some(0),
        opt_fixed32: Some(0),
        opt_fixed64: Some(0),
        opt_sfixed32: Some(0),
        opt_sfixed64: Some(0),
        opt_bool: Some(false),
        opt_string: Some(String::new()),
        opt_bytes: Some(Bytes::new()),
        opt_color: Some(0),

        rep_double: vec![f64::MIN, -0.0, f64::MIN_POSITIVE],
        rep_float: vec![f32::MIN, -0.0, f32::MIN_POSITIVE],
        rep_int32: vec![i32::MIN, -1, 0],
        rep_int64: vec![i64::MIN, -1, 0],
        rep_uint32: vec![0],
        rep_uint64: vec![0],
        rep_sint32: vec![i32::MIN, -1, 0],
        rep_sint64: vec![i64::MIN, -1, 0],
        rep_fixed32: vec![0],
        rep_fixed64: vec![0],
        rep_sfixed32: vec![i32::MIN, -1],
        rep_sfixed64: vec![i64::MIN, -1],
        rep_bool: vec![false],
        rep_string: vec![String::new(), String::new()],
        rep_bytes: vec![Bytes::new()],
        rep_color: vec![0, -1],

        unp_double: vec![-0.0],
        unp_float: vec![f32::NEG_INFINITY],
        unp_int32: vec![i32::MIN],
        unp_int64: vec![i64::MIN],
        unp_uint32: vec![0, 0],
        unp_uint64: vec![0],
        unp_sint32: vec![i32::MIN],
        unp_sint64: vec![i64::MIN],
        unp_fixed32: vec![0],
        unp_fixed64: vec![0],
        unp_sfixed32: vec![i32::MIN],
        unp_sfixed64: vec![i64::MIN],
        unp_bool: vec![false, false],
        unp_string: vec![String::new()],
        unp_bytes: vec![Vec::new()],
        unp_color: vec![i32::MIN],
    }
}

/// Every field at its largest value: the maxima, infinities, NaN with a payload, texts beyond
/// ASCII and bytes beyond 0x7f.
pub fn maximums() -> Scalars {
    Scalars {
        double: f64::from_bits(NAN_BITS_64),
        float: f32::from_bits(NAN_BITS_32),
        int32: i32::MAX,
        int64: i64::MAX,
        uint32: u32::MAX,
        uint64: u64::MAX,
        sint32: i32::MAX,
        sint64: i64::MAX,
        fixed32: u32::MAX,
        fixed64: u64::MAX,
        sfixed32: i32::MAX,
        sfixed64: i64::MAX,
        bool: true,
        string: "é中🎉 \"quoted\" \\ \n".into(),
        bytes: vec![0xff, 0x00, 0x80],
        color: 2,

        opt_double: Some(f64::INFINITY),
        opt_float: Some(f32::MAX),
        opt_int32: Some(i32::MAX),
        opt_int64: Some(i64::MAX),
        opt_uint32: Some(u32::MAX),
        opt_uint64: Some(u64::MAX),
        opt_sint32: Some(i32::MAX),
        opt_sint64: Some(i64::MAX),
        opt_fixed32: Some(u32::MAX),
        opt_fixed64: Some(u64::MAX),
        opt_sfixed32: Some(i32::MAX),
        opt_sfixed64: Some(i64::MAX),
        opt_bool: Some(true),
        opt_string: Some("long ".repeat(30)),
        opt_bytes: Some(Bytes::from(vec![0xff; 130])),
        opt_color: Some(i32::MAX),

        rep_double: vec![f64::MAX, f64::INFINITY],
        rep_float: vec![f32::MAX, f32::INFINITY],
        rep_int32: vec![i32::MAX],
        rep_int64: vec![i64::MAX],
        rep_uint32: vec![u32::MAX, 1],
        rep_uint64: vec![u64::MAX, 1],
        rep_sint32: vec![i32::MAX],
        rep_sint64: vec![i64::MAX],
        rep_fixed32: vec![u32::MAX],
        rep_fixed64: vec![u64::MAX],
        rep_sfixed32: vec![i32::MAX],
        rep_sfixed64: vec![i64::MAX],
        rep_bool: vec![true, false, true],
        rep_string: vec!["a".into(), "ß".into()],
        rep_bytes: vec![Bytes::from_static(b"\xff"), Bytes::from_static(b"")],
        rep_color: vec![1, 2, 7],

        unp_double: vec![f64::MAX],
        unp_float: vec![f32::MAX],
        unp_int32: vec![i32::MAX],
        unp_int64: vec![i64::MAX],
        unp_uint32: vec![u32::MAX],
        unp_uint64: vec![u64::MAX],
        unp_sint32: vec![i32::MAX],
        unp_sint64: vec![i64::MAX],
        unp_fixed32: vec![u32::MAX],
        unp_fixed64: vec![u64::MAX],
        unp_sfixed32: vec![i32::MAX],
        unp_sfixed64: vec![i64::MAX],
        unp_bool: vec![true],
        unp_string: vec!["€".into()],
        unp_bytes: vec![vec![0xfe, 0xff]],
        unp_color: vec![i32::MAX],
    }
}

/// The values' structure, with -0.0 and 0.0 told apart: equality for values that may hold
/// NaN, which `PartialEq` never finds equal to itself.
pub fn shape(value: &impl std::fmt::Debug) -> String {
    format!("{value:?}")
}
