//! `UnknownFields`: fields of every wire type kept byte for byte, in arrival order, from
//! contiguous and fragmented input; malformed fields rejected without a trace.

use velto::bytes::Buf;
use velto::encoding::{self, wire_type::WireType, DecodeContext};
use velto::{DecodeError, UnknownFields};

/// One field of each wire type, values and nested keys written in forms longer than needed
/// where the encoding allows it, so that only a raw copy reproduces them.
const VARINT: &[u8] = &[0x08, 0x80, 0x80, 0x00]; // field 1: 0, padded to three bytes
const FIXED64: &[u8] = &[0x11, 1, 2, 3, 4, 5, 6, 7, 8];
const LENGTH_DELIMITED: &[u8] = &[0x1a, 0x03, b'a', b'b', b'c'];
const GROUPS: &[u8] = &[
    0x23, // group 4 opens
    0x88, 0x00, 0x05, // field 1: 5, its key padded
    0x2b, 0x10, 0x07, 0x2c, // group 5 holding field 2: 7
    0x24, // group 4 closes
];
const FIXED32: &[u8] = &[0x2d, 9, 8, 7, 6];
const LARGEST_TAG: &[u8] = &[
    0xf8, 0xff, 0xff, 0xff, 0x0f, // field 536870911, varint
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01,
];
const FIELDS: [&[u8]; 6] = [
    VARINT,
    FIXED64,
    LENGTH_DELIMITED,
    GROUPS,
    FIXED32,
    LARGEST_TAG,
];

/// Keeps every field of `buf`, as a derived message without known fields does.
fn keep_all(mut buf: impl Buf, ctx: DecodeContext) -> Result<UnknownFields, DecodeError> {
    let mut unknown = UnknownFields::default();
    while buf.has_remaining() {
        let (tag, wire_type) = encoding::decode_key(&mut buf)?;
        unknown.merge_field(tag, wire_type, &mut buf, ctx)?;
    }
    Ok(unknown)
}

/// Input that hands out one byte per chunk, so that every copy spans chunks.
struct Trickle<'a>(&'a [u8]);

impl Buf for Trickle<'_> {
    fn remaining(&self) -> usize {
        self.0.len()
    }

    fn chunk(&self) -> &[u8] {
        &self.0[..self.0.len().min(1)]
    }

    fn advance(&mut self, cnt: usize) {
        self.0 = &self.0[cnt..];
    }
}

#[test]
fn every_wire_type_is_kept_byte_for_byte_in_arrival_order() {
    let input = FIELDS.concat();
    for unknown in [
        keep_all(&input[..], DecodeContext::default()).unwrap(),
        keep_all(Trickle(&input), DecodeContext::default()).unwrap(),
    ] {
        let mut output = Vec::new();
        unknown.encode_raw(&mut output);
        assert_eq!(output, input);
        assert_eq!(unknown.encoded_len(), input.len());
        assert_eq!(unknown.len(), 6);
        let kept: Vec<_> = unknown.iter().collect();
        let expected = [
            (1, WireType::Varint),
            (2, WireType::SixtyFourBit),
            (3, WireType::LengthDelimited),
            (4, WireType::StartGroup),
            (5, WireType::ThirtyTwoBit),
            (536_870_911, WireType::Varint),
        ];
        for ((tag, wire_type, bytes), (field, want)) in
            kept.into_iter().zip(FIELDS.iter().zip(expected))
        {
            assert_eq!((tag, wire_type, bytes), (want.0, want.1, *field));
        }
        assert_eq!(
            format!("{unknown:?}"),
            "[1: Varint, 2: SixtyFourBit, 3: LengthDelimited, 4: StartGroup, 5: ThirtyTwoBit, \
             536870911: Varint]"
        );
    }
}

#[test]
fn a_fields_own_key_is_written_anew_in_its_shortest_form() {
    let unknown = keep_all(&[0x88, 0x00, 0x01][..], DecodeContext::default()).unwrap();
    assert_eq!(
        unknown.iter().next(),
        Some((1, WireType::Varint, &[0x08, 0x01][..]))
    );
}

#[test]
fn equality_counts_order_and_clear_empties() {
    let mut forward = keep_all(&[VARINT, FIXED32].concat()[..], DecodeContext::default()).unwrap();
    let backward = keep_all(&[FIXED32, VARINT].concat()[..], DecodeContext::default()).unwrap();
    assert_ne!(forward, backward);
    assert_eq!(forward.clone(), forward);
    assert!(!forward.is_empty());
    forward.clear();
    assert!(forward.is_empty());
    assert_eq!((forward.len(), forward.encoded_len()), (0, 0));
    assert_eq!(forward, UnknownFields::default());
    assert_eq!(format!("{forward:?}"), "[]");
}

#[test]
fn malformed_fields_are_errors_that_keep_nothing() {
    let nested = |depth: usize| {
        let mut bytes = vec![0x0b; depth]; // `depth` groups of field 1 open
        bytes.extend(vec![0x0c; depth]);
        bytes
    };
    let cases: &[(&str, Vec<u8>, u32, &str)] = &[
        (
            "truncated varint",
            vec![0x08, 0x80],
            100,
            "input ends inside it",
        ),
        (
            "truncated fixed64",
            vec![0x09, 1, 2, 3],
            100,
            "value is truncated",
        ),
        (
            "truncated fixed32",
            vec![0x0d, 1],
            100,
            "value is truncated",
        ),
        (
            "length beyond the input",
            vec![0x0a, 0x05, 1],
            100,
            "length prefix 5 exceeds",
        ),
        (
            "huge length",
            vec![0x0a, 0xff, 0xff, 0xff, 0xff, 0x0f],
            100,
            "exceeds the 0 remaining bytes",
        ),
        (
            "unterminated group",
            vec![0x0b, 0x10, 0x01],
            100,
            "unterminated group",
        ),
        (
            "end-group key of another field",
            vec![0x0b, 0x13, 0x1c, 0x14],
            100,
            "end-group key of field 3 inside the group of field 2",
        ),
        ("end-group key alone", vec![0x0c], 100, "with no group open"),
        (
            "groups past the limit",
            nested(3),
            2,
            "recursion limit reached",
        ),
    ];
    for (name, input, limit, expected) in cases {
        let mut unknown = keep_all(VARINT, DecodeContext::default()).unwrap();
        let before = unknown.clone();
        let mut buf = &input[..];
        let (tag, wire_type) = encoding::decode_key(&mut buf).unwrap();
        let ctx = DecodeContext::with_recursion_limit(*limit);
        let error = unknown
            .merge_field(tag, wire_type, &mut buf, ctx)
            .unwrap_err();
        assert!(error.to_string().contains(expected), "{name}: {error}");
        assert_eq!(unknown, before, "{name}");
    }
    // Nesting up to the limit is kept.
    let deepest = keep_all(&nested(2)[..], DecodeContext::with_recursion_limit(2)).unwrap();
    assert_eq!(deepest.encoded_len(), 4);
}
