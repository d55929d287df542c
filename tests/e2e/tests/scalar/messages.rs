//! The messages of these tests: every scalar type in every label (`Scalars`, as
//! `scalars3.proto` declares it), declared defaults of every type (`Defaults`, as
//! `defaults2.proto` declares it), and plain fields with declared defaults.

use velto::bytes::Bytes;

#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Color {
    Red = 0,
    Green = 1,
    Blue = 2,
}

/// Plain fields from tag 1, optional from 21, packed from 41, unpacked from 61; within a group
/// every field after the first takes the inferred tag. Optional and packed `bytes` use the
/// shared representation, the others a vector.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Scalars {
    #[velto(double, tag = "1")]
    pub double: f64,
    #[velto(float)]
    pub float: f32,
    #[velto(int32)]
    pub int32: i32,
    #[velto(int64)]
    pub int64: i64,
    #[velto(uint32)]
    pub uint32: u32,
    #[velto(uint64)]
    pub uint64: u64,
    #[velto(sint32)]
    pub sint32: i32,
    #[velto(sint64)]
    pub sint64: i64,
    #[velto(fixed32)]
    pub fixed32: u32,
    #[velto(fixed64)]
    pub fixed64: u64,
    #[velto(sfixed32)]
    pub sfixed32: i32,
    #[velto(sfixed64)]
    pub sfixed64: i64,
    #[velto(bool)]
    pub bool: bool,
    #[velto(string)]
    pub string: String,
    #[velto(bytes)]
    pub bytes: Vec<u8>,
    #[velto(enumeration = "Color")]
    pub color: i32,

    #[velto(double, optional, tag = "21")]
    pub opt_double: Option<f64>,
    #[velto(float, optional)]
    pub opt_float: Option<f32>,
    #[velto(int32, optional)]
    pub opt_int32: Option<i32>,
    #[velto(int64, optional)]
    pub opt_int64: Option<i64>,
    #[velto(uint32, optional)]
    pub opt_uint32: Option<u32>,
    #[velto(uint64, optional)]
    pub opt_uint64: Option<u64>,
    #[velto(sint32, optional)]
    pub opt_sint32: Option<i32>,
    #[velto(sint64, optional)]
    pub opt_sint64: Option<i64>,
    #[velto(fixed32, optional)]
    pub opt_fixed32: Option<u32>,
    #[velto(fixed64, optional)]
    pub opt_fixed64: Option<u64>,
    #[velto(sfixed32, optional)]
    pub opt_sfixed32: Option<i32>,
    #[velto(sfixed64, optional)]
    pub opt_sfixed64: Option<i64>,
    #[velto(bool, optional)]
    pub opt_bool: Option<bool>,
    #[velto(string, optional)]
    pub opt_string: Option<String>,
    #[velto(bytes = "bytes", optional)]
    pub opt_bytes: Option<Bytes>,
    #[velto(enumeration = "Color", optional)]
    pub opt_color: Option<i32>,

    #[velto(double, repeated, tag = "41")]
    pub rep_double: Vec<f64>,
    #[velto(float, repeated)]
    pub rep_float: Vec<f32>,
    #[velto(int32, repeated)]
    pub rep_int32: Vec<i32>,
    #[velto(int64, repeated)]
    pub rep_int64: Vec<i64>,
    #[velto(uint32, repeated)]
    pub rep_uint32: Vec<u32>,
    #[velto(uint64, repeated)]
    pub rep_uint64: Vec<u64>,
    #[velto(sint32, repeated)]
    pub rep_sint32: Vec<i32>,
    #[velto(sint64, repeated)]
    pub rep_sint64: Vec<i64>,
    #[velto(fixed32, repeated)]
    pub rep_fixed32: Vec<u32>,
    #[velto(fixed64, repeated)]
    pub rep_fixed64: Vec<u64>,
    #[velto(sfixed32, repeated)]
    pub rep_sfixed32: Vec<i32>,
    #[velto(sfixed64, repeated)]
    pub rep_sfixed64: Vec<i64>,
    #[velto(bool, repeated)]
    pub rep_bool: Vec<bool>,
    #[velto(string, repeated)]
    pub rep_string: Vec<String>,
    #[velto(bytes = "bytes", repeated)]
    pub rep_bytes: Vec<Bytes>,
    #[velto(enumeration = "Color", repeated)]
    pub rep_color: Vec<i32>,

    #[velto(double, repeated, packed = "false", tag = "61")]
    pub unp_double: Vec<f64>,
    #[velto(float, repeated, packed = "false")]
    pub unp_float: Vec<f32>,
    #[velto(int32, repeated, packed = "false")]
    pub unp_int32: Vec<i32>,
    #[velto(int64, repeated, packed = "false")]
    pub unp_int64: Vec<i64>,
    #[velto(uint32, repeated, packed = "false")]
    pub unp_uint32: Vec<u32>,
    #[velto(uint64, repeated, packed = "false")]
    pub unp_uint64: Vec<u64>,
    #[velto(sint32, repeated, packed = "false")]
    pub unp_sint32: Vec<i32>,
    #[velto(sint64, repeated, packed = "false")]
    pub unp_sint64: Vec<i64>,
    #[velto(fixed32, repeated, packed = "false")]
    pub unp_fixed32: Vec<u32>,
    #[velto(fixed64, repeated, packed = "false")]
    pub unp_fixed64: Vec<u64>,
    #[velto(sfixed32, repeated, packed = "false")]
    pub unp_sfixed32: Vec<i32>,
    #[velto(sfixed64, repeated, packed = "false")]
    pub unp_sfixed64: Vec<i64>,
    #[velto(bool, repeated, packed = "false")]
    pub unp_bool: Vec<bool>,
    #[velto(string, repeated)]
    pub unp_string: Vec<String>,
    #[velto(bytes, repeated)]
    pub unp_bytes: Vec<Vec<u8>>,
    #[velto(enumeration = "Color", repeated, packed = "false")]
    pub unp_color: Vec<i32>,
}

/// Declared defaults, in every form the attribute takes: string defaults (negative numbers,
/// `inf`, `nan`, escapes, a variant's name, a byte-string literal inside the string) and
/// literal defaults (any base, underscores, suffixes, booleans, byte strings).
#[derive(Clone, PartialEq, velto::Message)]
pub struct Defaults {
    #[velto(double, required, tag = "1", default = "-1.5")]
    pub req_double: f64,
    #[velto(float, required, default = " inf ")]
    pub req_float: f32,
    #[velto(int32, required, default = "-2147483648")]
    pub req_int32: i32,
    #[velto(int64, required, default = "-9223372036854775808")]
    pub req_int64: i64,
    #[velto(uint32, required, default = "4294967295")]
    pub req_uint32: u32,
    #[velto(uint64, required, default = 18446744073709551615)]
    pub req_uint64: u64,
    #[velto(sint32, required, default = "-7")]
    pub req_sint32: i32,
    #[velto(sint64, required, default = 70_000_000_000i64)]
    pub req_sint64: i64,
    #[velto(fixed32, required, default = 0x7)]
    pub req_fixed32: u32,
    #[velto(fixed64, required, default = "7")]
    pub req_fixed64: u64,
    #[velto(sfixed32, required, default = "-7")]
    pub req_sfixed32: i32,
    #[velto(sfixed64, required, default = "-7i64")]
    pub req_sfixed64: i64,
    #[velto(bool, required, default = true)]
    pub req_bool: bool,
    #[velto(string, required, default = "quote \" backslash \\ tab\t é")]
    pub req_string: String,
    #[velto(bytes, required, default = b"\x00\xff")]
    pub req_bytes: Vec<u8>,
    #[velto(enumeration = "Color", required, default = "Blue")]
    pub req_color: i32,

    #[velto(double, optional, tag = "21", default = "nan")]
    pub opt_double: Option<f64>,
    #[velto(float, optional, default = "-inf")]
    pub opt_float: Option<f32>,
    #[velto(int32, optional, default = "-5")]
    pub opt_int32: Option<i32>,
    #[velto(int64, optional, default = 5)]
    pub opt_int64: Option<i64>,
    #[velto(uint32, optional, default = 5u32)]
    pub opt_uint32: Option<u32>,
    #[velto(uint64, optional, default = "5")]
    pub opt_uint64: Option<u64>,
    #[velto(sint32, optional, default = 0b101)]
    pub opt_sint32: Option<i32>,
    #[velto(sint64, optional, default = "-5")]
    pub opt_sint64: Option<i64>,
    #[velto(fixed32, optional, default = "5")]
    pub opt_fixed32: Option<u32>,
    #[velto(fixed64, optional, default = 0o5)]
    pub opt_fixed64: Option<u64>,
    #[velto(sfixed32, optional, default = 5i32)]
    pub opt_sfixed32: Option<i32>,
    #[velto(sfixed64, optional, default = "5")]
    pub opt_sfixed64: Option<i64>,
    #[velto(bool, optional, default = "true")]
    pub opt_bool: Option<bool>,
    #[velto(string, optional, default = "abc")]
    pub opt_string: Option<String>,
    #[velto(bytes = "bytes", optional, default = "b\"ab\"")]
    pub opt_bytes: Option<Bytes>,
    #[velto(enumeration(Color), optional, default = " Green ")]
    pub opt_color: Option<i32>,
}

/// Plain fields with declared defaults, which they are not written at and clear back to.
#[derive(Clone, PartialEq, velto::Message)]
pub struct PlainDefaults {
    #[velto(double, default = "1e300")]
    pub double: f64,
    #[velto(float, default = 0.1)]
    pub float: f32,
    #[velto(float, default = "nan")]
    pub nan: f32,
    #[velto(int32, default = "-1")]
    pub int32: i32,
    #[velto(uint64, default = "18446744073709551615")]
    pub uint64: u64,
    #[velto(bool, default = "true")]
    pub bool: bool,
    #[velto(string, default = "\0\n\"é\u{7f}")]
    pub string: String,
    #[velto(string)]
    pub empty: String,
    #[velto(bytes, default = b"\0\\\"\x80")]
    pub bytes: Vec<u8>,
    #[velto(bytes = "bytes", default = "b\"xy\"")]
    pub shared: Bytes,
    #[velto(enumeration = "Color", default = "Blue")]
    pub color: i32,
}
