/// Every field kind, long oneof lists (ranges and a lookup) and kept unknown fields.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Kinds<T: Clone> where T: Copy {
    #[velto(double, default = "-1.5")] pub ratio: f64,
    #[velto(sint64, repeated)] pub history: Vec<i64>,
    #[velto(bytes = "bytes", optional)] pub raw: Option<velto::bytes::Bytes>,
    #[velto(enumeration(Kind), optional)] pub kind: Option<i32>,
    #[velto(message, boxed)] pub next: Option<Box<Kinds<T>>>,
    #[velto(group, repeated, tag = 30)] pub stamps: Vec<Stamp>,
    #[velto(btree_map = "uint32, enumeration(Kind)")] pub grants: BTreeMap<u32, i32>,
    #[velto(oneof = "Runs", tags = "101, 102, 103, 104, 105, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121")] pub runs: Option<Runs>,
    #[velto(oneof = "Sparse<T>", tags(40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78))] pub sparse: Option<Sparse<T>>,
    #[velto(unknown_fields)] pub unknown: velto::UnknownFields,
}
