//! Hand-written `Message` impls in the shape of the derive's output, one Rust type per
//! message of `shapes.proto`, and a value that sets every field.

use std::collections::{BTreeMap, HashMap};

use velto::bytes::{Buf, BufMut, Bytes};
use velto::encoding::{self, wire_type::WireType, DecodeContext};
use velto::{DecodeError, Message};

/// Annotates an error with the field it happened in, as generated merge arms do.
fn at(message: &'static str, field: &'static str) -> impl FnOnce(DecodeError) -> DecodeError {
    move |mut error| {
        error.push(message, field);
        error
    }
}

#[derive(Clone, Debug, Default, PartialEq)]
pub struct Inner {
    pub number: Option<i32>,
    pub label: Option<String>,
}

impl Message for Inner {
    fn encode_raw(&self, buf: &mut impl BufMut) {
        if let Some(ref value) = self.number {
            encoding::int32::encode(1u32, value, buf);
        }
        if let Some(ref value) = self.label {
            encoding::string::encode(2u32, value, buf);
        }
    }

    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        match tag {
            1u32 => encoding::int32::merge(
                wire_type,
                self.number.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at("Inner", "number")),
            2u32 => encoding::string::merge(
                wire_type,
                self.label.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at("Inner", "label")),
            _ => encoding::skip_field(wire_type, tag, buf, ctx),
        }
    }

    fn encoded_len(&self) -> usize {
        self.number
            .as_ref()
            .map_or(0, |value| encoding::int32::encoded_len(1u32, value))
            + self
                .label
                .as_ref()
                .map_or(0, |value| encoding::string::encoded_len(2u32, value))
    }

    fn clear(&mut self) {
        self.number = None;
        self.label = None;
    }
}

/// The optional group `Grp`.
#[derive(Clone, Debug, Default, PartialEq)]
pub struct Grp {
    pub g: Option<u32>,
}

impl Message for Grp {
    fn encode_raw(&self, buf: &mut impl BufMut) {
        if let Some(ref value) = self.g {
            encoding::uint32::encode(1u32, value, buf);
        }
    }

    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        match tag {
            1u32 => encoding::uint32::merge(
                wire_type,
                self.g.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at("Grp", "g")),
            _ => encoding::skip_field(wire_type, tag, buf, ctx),
        }
    }

    fn encoded_len(&self) -> usize {
        self.g
            .as_ref()
            .map_or(0, |value| encoding::uint32::encoded_len(1u32, value))
    }

    fn clear(&mut self) {
        self.g = None;
    }
}

/// The repeated group `Item`.
#[derive(Clone, Debug, Default, PartialEq)]
pub struct Item {
    pub weight: Option<i32>,
}

impl Message for Item {
    fn encode_raw(&self, buf: &mut impl BufMut) {
        if let Some(ref value) = self.weight {
            encoding::sint32::encode(1u32, value, buf);
        }
    }

    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        match tag {
            1u32 => encoding::sint32::merge(
                wire_type,
                self.weight.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at("Item", "weight")),
            _ => encoding::skip_field(wire_type, tag, buf, ctx),
        }
    }

    fn encoded_len(&self) -> usize {
        self.weight
            .as_ref()
            .map_or(0, |value| encoding::sint32::encoded_len(1u32, value))
    }

    fn clear(&mut self) {
        self.weight = None;
    }
}

#[derive(Clone, Debug, Default, PartialEq)]
pub struct Shapes {
    pub f_double: Option<f64>,
    pub f_float: Option<f32>,
    pub f_int32: Option<i32>,
    pub f_int64: Option<i64>,
    pub f_uint32: Option<u32>,
    pub f_uint64: Option<u64>,
    pub f_sint32: Option<i32>,
    pub f_sint64: Option<i64>,
    pub f_fixed32: Option<u32>,
    pub f_fixed64: Option<u64>,
    pub f_sfixed32: Option<i32>,
    pub f_sfixed64: Option<i64>,
    pub f_bool: Option<bool>,
    pub f_string: Option<String>,
    pub f_bytes: Option<Vec<u8>>,
    pub f_shared: Option<Bytes>,
    pub unpacked: Vec<i32>,
    pub packed: Vec<i64>,
    pub packed_fixed: Vec<u32>,
    pub names: Vec<String>,
    pub blobs: Vec<Vec<u8>>,
    pub inner: Option<Inner>,
    pub inners: Vec<Inner>,
    pub grp: Option<Grp>,
    pub items: Vec<Item>,
    pub counts: HashMap<String, i32>,
    pub by_id: BTreeMap<i64, Inner>,
    /// Values are `Color` numbers; the default value is `Color::RED`, 0.
    pub colors: BTreeMap<u32, i32>,
    pub color: Option<i32>,
    pub child: Option<Box<Shapes>>,
}

/// Encodes an optional scalar field the way generated code does.
macro_rules! optional {
    ($module:ident, $tag:literal, $place:expr, $buf:ident) => {
        if let Some(ref value) = $place {
            encoding::$module::encode($tag, value, $buf);
        }
    };
}

/// Measures an optional scalar field the way generated code does.
macro_rules! optional_len {
    ($module:ident, $tag:literal, $place:expr) => {
        $place
            .as_ref()
            .map_or(0, |value| encoding::$module::encoded_len($tag, value))
    };
}

impl Message for Shapes {
    fn encode_raw(&self, buf: &mut impl BufMut) {
        optional!(double, 1u32, self.f_double, buf);
        optional!(float, 2u32, self.f_float, buf);
        optional!(int32, 3u32, self.f_int32, buf);
        optional!(int64, 4u32, self.f_int64, buf);
        optional!(uint32, 5u32, self.f_uint32, buf);
        optional!(uint64, 6u32, self.f_uint64, buf);
        optional!(sint32, 7u32, self.f_sint32, buf);
        optional!(sint64, 8u32, self.f_sint64, buf);
        optional!(fixed32, 9u32, self.f_fixed32, buf);
        optional!(fixed64, 10u32, self.f_fixed64, buf);
        optional!(sfixed32, 11u32, self.f_sfixed32, buf);
        optional!(sfixed64, 12u32, self.f_sfixed64, buf);
        optional!(bool, 13u32, self.f_bool, buf);
        optional!(string, 14u32, self.f_string, buf);
        optional!(bytes, 15u32, self.f_bytes, buf);
        optional!(bytes, 16u32, self.f_shared, buf);
        encoding::int32::encode_repeated(17u32, &self.unpacked, buf);
        encoding::sint64::encode_packed(18u32, &self.packed, buf);
        encoding::fixed32::encode_packed(19u32, &self.packed_fixed, buf);
        encoding::string::encode_repeated(20u32, &self.names, buf);
        encoding::bytes::encode_repeated(21u32, &self.blobs, buf);
        if let Some(ref msg) = self.inner {
            encoding::message::encode(22u32, msg, buf);
        }
        for msg in &self.inners {
            encoding::message::encode(23u32, msg, buf);
        }
        if let Some(ref msg) = self.grp {
            encoding::group::encode(24u32, msg, buf);
        }
        for msg in &self.items {
            encoding::group::encode(25u32, msg, buf);
        }
        encoding::hash_map::encode(
            encoding::string::encode,
            encoding::string::encoded_len,
            encoding::int32::encode,
            encoding::int32::encoded_len,
            26u32,
            &self.counts,
            buf,
        );
        encoding::btree_map::encode(
            encoding::int64::encode,
            encoding::int64::encoded_len,
            encoding::message::encode,
            encoding::message::encoded_len,
            27u32,
            &self.by_id,
            buf,
        );
        encoding::btree_map::encode_with_default(
            encoding::uint32::encode,
            encoding::uint32::encoded_len,
            encoding::int32::encode,
            encoding::int32::encoded_len,
            &0i32,
            28u32,
            &self.colors,
            buf,
        );
        optional!(int32, 29u32, self.color, buf);
        if let Some(ref msg) = self.child {
            encoding::message::encode(30u32, msg, buf);
        }
    }

    // The map arms pass `&mut value` of a `&mut` binding, exactly as generated code does, to
    // show that the map codecs accept it.
    #[allow(clippy::needless_borrow)]
    fn merge_field(
        &mut self,
        tag: u32,
        wire_type: WireType,
        buf: &mut impl Buf,
        ctx: DecodeContext,
    ) -> Result<(), DecodeError> {
        const STRUCT_NAME: &str = "Shapes";
        match tag {
            1u32 => encoding::double::merge(
                wire_type,
                self.f_double.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_double")),
            2u32 => encoding::float::merge(
                wire_type,
                self.f_float.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_float")),
            3u32 => encoding::int32::merge(
                wire_type,
                self.f_int32.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_int32")),
            4u32 => encoding::int64::merge(
                wire_type,
                self.f_int64.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_int64")),
            5u32 => encoding::uint32::merge(
                wire_type,
                self.f_uint32.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_uint32")),
            6u32 => encoding::uint64::merge(
                wire_type,
                self.f_uint64.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_uint64")),
            7u32 => encoding::sint32::merge(
                wire_type,
                self.f_sint32.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_sint32")),
            8u32 => encoding::sint64::merge(
                wire_type,
                self.f_sint64.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_sint64")),
            9u32 => encoding::fixed32::merge(
                wire_type,
                self.f_fixed32.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_fixed32")),
            10u32 => encoding::fixed64::merge(
                wire_type,
                self.f_fixed64.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_fixed64")),
            11u32 => encoding::sfixed32::merge(
                wire_type,
                self.f_sfixed32.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_sfixed32")),
            12u32 => encoding::sfixed64::merge(
                wire_type,
                self.f_sfixed64.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_sfixed64")),
            13u32 => encoding::bool::merge(
                wire_type,
                self.f_bool.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_bool")),
            14u32 => encoding::string::merge(
                wire_type,
                self.f_string.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_string")),
            15u32 => encoding::bytes::merge(
                wire_type,
                self.f_bytes.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_bytes")),
            16u32 => encoding::bytes::merge(
                wire_type,
                self.f_shared.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "f_shared")),
            17u32 => encoding::int32::merge_repeated(wire_type, &mut self.unpacked, buf, ctx)
                .map_err(at(STRUCT_NAME, "unpacked")),
            18u32 => encoding::sint64::merge_repeated(wire_type, &mut self.packed, buf, ctx)
                .map_err(at(STRUCT_NAME, "packed")),
            19u32 => encoding::fixed32::merge_repeated(wire_type, &mut self.packed_fixed, buf, ctx)
                .map_err(at(STRUCT_NAME, "packed_fixed")),
            20u32 => encoding::string::merge_repeated(wire_type, &mut self.names, buf, ctx)
                .map_err(at(STRUCT_NAME, "names")),
            21u32 => encoding::bytes::merge_repeated(wire_type, &mut self.blobs, buf, ctx)
                .map_err(at(STRUCT_NAME, "blobs")),
            22u32 => encoding::message::merge(
                wire_type,
                self.inner.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "inner")),
            23u32 => encoding::message::merge_repeated(wire_type, &mut self.inners, buf, ctx)
                .map_err(at(STRUCT_NAME, "inners")),
            24u32 => encoding::group::merge(
                tag,
                wire_type,
                self.grp.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "grp")),
            25u32 => encoding::group::merge_repeated(tag, wire_type, &mut self.items, buf, ctx)
                .map_err(at(STRUCT_NAME, "items")),
            26u32 => {
                let mut value = &mut self.counts;
                encoding::hash_map::merge(
                    encoding::string::merge,
                    encoding::int32::merge,
                    &mut value,
                    buf,
                    ctx,
                )
                .map_err(at(STRUCT_NAME, "counts"))
            }
            27u32 => {
                let mut value = &mut self.by_id;
                encoding::btree_map::merge(
                    encoding::int64::merge,
                    encoding::message::merge,
                    &mut value,
                    buf,
                    ctx,
                )
                .map_err(at(STRUCT_NAME, "by_id"))
            }
            28u32 => {
                let mut value = &mut self.colors;
                encoding::btree_map::merge_with_default(
                    encoding::uint32::merge,
                    encoding::int32::merge,
                    0i32,
                    &mut value,
                    buf,
                    ctx,
                )
                .map_err(at(STRUCT_NAME, "colors"))
            }
            29u32 => encoding::int32::merge(
                wire_type,
                self.color.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "color")),
            30u32 => encoding::message::merge(
                wire_type,
                self.child.get_or_insert_with(Default::default),
                buf,
                ctx,
            )
            .map_err(at(STRUCT_NAME, "child")),
            _ => encoding::skip_field(wire_type, tag, buf, ctx),
        }
    }

    fn encoded_len(&self) -> usize {
        optional_len!(double, 1u32, self.f_double)
            + optional_len!(float, 2u32, self.f_float)
            + optional_len!(int32, 3u32, self.f_int32)
            + optional_len!(int64, 4u32, self.f_int64)
            + optional_len!(uint32, 5u32, self.f_uint32)
            + optional_len!(uint64, 6u32, self.f_uint64)
            + optional_len!(sint32, 7u32, self.f_sint32)
            + optional_len!(sint64, 8u32, self.f_sint64)
            + optional_len!(fixed32, 9u32, self.f_fixed32)
            + optional_len!(fixed64, 10u32, self.f_fixed64)
            + optional_len!(sfixed32, 11u32, self.f_sfixed32)
            + optional_len!(sfixed64, 12u32, self.f_sfixed64)
            + optional_len!(bool, 13u32, self.f_bool)
            + optional_len!(string, 14u32, self.f_string)
            + optional_len!(bytes, 15u32, self.f_bytes)
            + optional_len!(bytes, 16u32, self.f_shared)
            + encoding::int32::encoded_len_repeated(17u32, &self.unpacked)
            + encoding::sint64::encoded_len_packed(18u32, &self.packed)
            + encoding::fixed32::encoded_len_packed(19u32, &self.packed_fixed)
            + encoding::string::encoded_len_repeated(20u32, &self.names)
            + encoding::bytes::encoded_len_repeated(21u32, &self.blobs)
            + self
                .inner
                .as_ref()
                .map_or(0, |msg| encoding::message::encoded_len(22u32, msg))
            + encoding::message::encoded_len_repeated(23u32, &self.inners)
            + self
                .grp
                .as_ref()
                .map_or(0, |msg| encoding::group::encoded_len(24u32, msg))
            + encoding::group::encoded_len_repeated(25u32, &self.items)
            + encoding::hash_map::encoded_len(
                encoding::string::encoded_len,
                encoding::int32::encoded_len,
                26u32,
                &self.counts,
            )
            + encoding::btree_map::encoded_len(
                encoding::int64::encoded_len,
                encoding::message::encoded_len,
                27u32,
                &self.by_id,
            )
            + encoding::btree_map::encoded_len_with_default(
                encoding::uint32::encoded_len,
                encoding::int32::encoded_len,
                &0i32,
                28u32,
                &self.colors,
            )
            + optional_len!(int32, 29u32, self.color)
            + self
                .child
                .as_ref()
                .map_or(0, |msg| encoding::message::encoded_len(30u32, msg))
    }

    fn clear(&mut self) {
        *self = Shapes::default();
    }
}

/// A value that sets every field of `Shapes`, with values at the edges of their types.
pub fn full() -> Shapes {
    Shapes {
        f_double: Some(1.5),
        f_float: Some(-2.25),
        f_int32: Some(-150),
        f_int64: Some(-9_000_000_000),
        f_uint32: Some(4_000_000_000),
        f_uint64: Some(u64::MAX),
        f_sint32: Some(-64),
        f_sint64: Some(i64::MIN),
        f_fixed32: Some(7),
        f_fixed64: Some(1 << 40),
        f_sfixed32: Some(-7),
        f_sfixed64: Some(-(1 << 40)),
        f_bool: Some(true),
        f_string: Some("héllo".into()),
        f_bytes: Some(vec![0, 1, 0xff]),
        f_shared: Some(Bytes::from_static(b"shared")),
        unpacked: vec![1, -1, 300],
        packed: vec![0, -1, 1, i64::MAX],
        packed_fixed: vec![1, 2, 3],
        names: vec!["a".into(), String::new()],
        blobs: vec![Vec::new(), vec![9]],
        inner: Some(Inner {
            number: Some(150),
            label: Some("in".into()),
        }),
        inners: vec![
            Inner {
                number: Some(1),
                label: None,
            },
            Inner::default(),
        ],
        grp: Some(Grp { g: Some(7) }),
        items: vec![Item { weight: Some(-3) }, Item { weight: Some(4) }],
        counts: HashMap::from([("a".into(), 1), ("b".into(), -2)]),
        by_id: BTreeMap::from([
            (-1, Inner::default()),
            (
                7,
                Inner {
                    number: Some(5),
                    label: Some("seven".into()),
                },
            ),
        ]),
        colors: BTreeMap::from([(1, 1), (2, 0)]),
        color: Some(2),
        child: Some(Box::new(Shapes {
            f_int32: Some(1),
            child: Some(Box::new(Shapes {
                f_string: Some("leaf".into()),
                ..Shapes::default()
            })),
            ..Shapes::default()
        })),
    }
}

/// `full()` in protobuf text format, as `protoc --encode` reads it.
pub const FULL_TEXT: &str = r#"
f_double: 1.5
f_float: -2.25
f_int32: -150
f_int64: -9000000000
f_uint32: 4000000000
f_uint64: 18446744073709551615
f_sint32: -64
f_sint64: -9223372036854775808
f_fixed32: 7
f_fixed64: 1099511627776
f_sfixed32: -7
f_sfixed64: -1099511627776
f_bool: true
f_string: "héllo"
f_bytes: "\000\001\377"
f_shared: "shared"
unpacked: [1, -1, 300]
packed: [0, -1, 1, 9223372036854775807]
packed_fixed: [1, 2, 3]
names: ["a", ""]
blobs: ["", "\t"]
inner { number: 150 label: "in" }
inners { number: 1 }
inners { }
Grp { g: 7 }
Item { weight: -3 }
Item { weight: 4 }
counts { key: "a" value: 1 }
counts { key: "b" value: -2 }
by_id { key: -1 value { } }
by_id { key: 7 value { number: 5 label: "seven" } }
colors { key: 1 value: GREEN }
colors { key: 2 value: RED }
color: BLUE
child { f_int32: 1 child { f_string: "leaf" } }
"#;
