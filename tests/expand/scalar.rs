//! Scalar fields: each label (plain, optional, required, packed and unpacked repeated), declared
//! defaults, a plain float compared with its default by bit pattern, text and both bytes
//! representations, and enumeration fields with their accessors (a raw name among them).

#[derive(Clone, PartialEq, velto::Message)]
pub struct Sample {
    #[velto(int32, tag = "1")]
    pub count: i32,
    #[velto(float)]
    pub ratio: f32,
    #[velto(double, default = "-1.5")]
    pub level: f64,
    #[velto(string, optional, default = "none")]
    pub label: Option<String>,
    #[velto(sint64, required, default = "-5")]
    pub offset: i64,
    #[velto(uint32, repeated)]
    pub counts: Vec<u32>,
    #[velto(fixed64, repeated, packed = "false")]
    pub stamps: Vec<u64>,
    #[velto(string, repeated)]
    pub names: Vec<String>,
    #[velto(bytes = "bytes", repeated)]
    pub chunks: Vec<::velto::bytes::Bytes>,
    #[velto(bytes, default = b"\x00ab")]
    pub raw: Vec<u8>,
    #[velto(bool, optional, tag = "20")]
    pub flag: Option<bool>,
    #[velto(enumeration = "Color", default = "Blue")]
    pub color: i32,
    #[velto(enumeration = "Color", optional)]
    pub r#type: Option<i32>,
    #[velto(enumeration(Color), repeated)]
    pub palette: Vec<i32>,
}
