//! Packed runs at the edges of the codecs' bulk paths: runs of no value, one value, a few, at
//! and across the encoders' block sizes; read from one buffer and from two chunks split inside
//! and around the run; truncated and ragged runs.

use velto::bytes::Buf;
use velto::encoding::{self, wire_type::WireType, DecodeContext};
use velto::DecodeError;

/// The field number of every run here, whose key takes two bytes.
const TAG: u32 = 300;

/// Run lengths, in values, around the edges of the encoders' blocks: varints go out 128 bytes at
/// a time, and fixed-width values, on a big-endian target, 1,024 bytes at a time (128 doubles,
/// 256 `fixed32`); a little-endian target writes them whole.
const LENGTHS: [usize; 12] = [0, 1, 2, 3, 4, 127, 128, 129, 255, 256, 257, 1000];

/// Key, length and payload of a packed run of field `TAG`, or nothing for an empty payload.
fn expected_run(payload: &[u8]) -> Vec<u8> {
    if payload.is_empty() {
        return Vec::new();
    }
    let mut run = Vec::new();
    encoding::encode_key(TAG, WireType::LengthDelimited, &mut run);
    encoding::encode_varint(payload.len() as u64, &mut run);
    run.extend_from_slice(payload);
    run
}

/// A codec's `merge_repeated`, over a buffer behind a reference, so that one function serves
/// every buffer type here.
type Merge<T> =
    fn(WireType, &mut Vec<T>, &mut &mut dyn Buf, DecodeContext) -> Result<(), DecodeError>;

/// Decodes one field from `input`, which holds its key.
fn merge_one<T>(mut input: impl Buf, merge: Merge<T>) -> Result<Vec<T>, DecodeError> {
    let (tag, wire_type) = encoding::decode_key(&mut input)?;
    assert_eq!(tag, TAG);
    let mut values = Vec::new();
    let mut buf: &mut dyn Buf = &mut input;
    merge(wire_type, &mut values, &mut buf, DecodeContext::default())?;
    assert!(!input.has_remaining(), "bytes left after the run");
    Ok(values)
}

/// Checks the encoding of `values` against `payload` and reads it back from one chunk and
/// from two chunks split at every byte of the run's head and at several points of its payload.
fn check_runs<T: PartialEq + std::fmt::Debug>(
    name: &str,
    values: &[T],
    payload: &[u8],
    encode: fn(u32, &[T], &mut Vec<u8>),
    encoded_len: fn(u32, &[T]) -> usize,
    merge: Merge<T>,
) {
    let expected = expected_run(payload);
    let mut buf = Vec::new();
    encode(TAG, values, &mut buf);
    assert_eq!(buf, expected, "{name}: {} values", values.len());
    assert_eq!(encoded_len(TAG, values), expected.len(), "{name}");
    if expected.is_empty() {
        return;
    }
    let decoded = merge_one(&expected[..], merge).unwrap();
    assert_eq!(decoded, values, "{name}: one chunk");
    let len = expected.len();
    let splits = [1, 2, 3, 4, 5, len / 3, len / 2, len - 1, len];
    for split in splits.into_iter().filter(|&split| split <= len) {
        let (front, back) = expected.split_at(split);
        let decoded = merge_one(front.chain(back), merge).unwrap();
        assert_eq!(decoded, values, "{name}: split at {split} of {len}");
    }
}

/// `merge_repeated` of a codec module, over any buffer.
macro_rules! merge_of {
    ($module:ident) => {
        |wire_type, values, buf, ctx| encoding::$module::merge_repeated(wire_type, values, buf, ctx)
    };
}

#[test]
fn packed_runs_of_every_length_round_trip_in_one_chunk_or_across_chunks() {
    for count in LENGTHS {
        let doubles: Vec<f64> = (0..count).map(|i| i as f64 * -1.25).collect();
        let payload: Vec<u8> = doubles.iter().flat_map(|v| v.to_le_bytes()).collect();
        check_runs(
            "double",
            &doubles,
            &payload,
            encoding::double::encode_packed,
            encoding::double::encoded_len_packed,
            merge_of!(double),
        );

        let fixed: Vec<u32> = (0..count as u32)
            .map(|i| i.wrapping_mul(0x9e37_79b9))
            .collect();
        let payload: Vec<u8> = fixed.iter().flat_map(|v| v.to_le_bytes()).collect();
        check_runs(
            "fixed32",
            &fixed,
            &payload,
            encoding::fixed32::encode_packed,
            encoding::fixed32::encoded_len_packed,
            merge_of!(fixed32),
        );

        // Every width from one byte to ten, the widest being negative numbers.
        let varints: Vec<i64> = (0..count as i64)
            .map(|i| match i % 5 {
                4 => -i,
                _ => (i * 7919) << (i % 9 * 7) | i,
            })
            .collect();
        let mut payload = Vec::new();
        for &value in &varints {
            encoding::encode_varint(value as u64, &mut payload);
        }
        check_runs(
            "int64",
            &varints,
            &payload,
            encoding::int64::encode_packed,
            encoding::int64::encoded_len_packed,
            merge_of!(int64),
        );
    }
}

/// The error of reading the malformed run `input` as packed `uint64` varints or as packed
/// `fixed32` values.
fn error_of(varint: bool, input: impl Buf) -> String {
    let result = if varint {
        merge_one::<u64>(input, merge_of!(uint64)).map(drop)
    } else {
        merge_one::<u32>(input, merge_of!(fixed32)).map(drop)
    };
    result.expect_err("a malformed run").to_string()
}

#[test]
fn truncated_and_ragged_packed_runs_are_errors_that_name_the_fault() {
    // Key 300/LengthDelimited is [0xe2, 0x12].
    let cases: &[(&str, bool, &[u8], &str)] = &[
        (
            "fixed run of 5 bytes",
            false,
            &[0xe2, 0x12, 0x05, 1, 2, 3, 4, 5],
            "fewer than 4 bytes left",
        ),
        (
            "fixed run of 5 bytes before more input",
            false,
            &[0xe2, 0x12, 0x05, 1, 2, 3, 4, 5, 6, 7, 8],
            "runs past the end of its enclosing",
        ),
        (
            "fixed run longer than the input",
            false,
            &[0xe2, 0x12, 0x08, 1, 2, 3, 4],
            "exceeds the 4",
        ),
        (
            "varint run ending inside a value",
            true,
            &[0xe2, 0x12, 0x02, 0x01, 0x80],
            "input ends inside",
        ),
        (
            "varint run ending inside a value before more input",
            true,
            &[0xe2, 0x12, 0x02, 0x01, 0x80, 0x01],
            "runs past the end of its enclosing",
        ),
        (
            "varint run longer than the input",
            true,
            &[0xe2, 0x12, 0x03, 0x01],
            "exceeds the 1",
        ),
        (
            "varint of eleven bytes",
            true,
            &[
                0xe2, 0x12, 0x0b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01,
            ],
            "longer than ten bytes",
        ),
        (
            "varint whose tenth byte passes bit 63",
            true,
            &[
                0xe2, 0x12, 0x0b, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02,
            ],
            "exceeds 64 bits",
        ),
    ];
    for &(name, varint, input, expected) in cases {
        let error = error_of(varint, input);
        assert!(
            error.contains(expected),
            "{name}: {error:?} lacks {expected:?}"
        );
        for split in 1..input.len() {
            let (front, back) = input.split_at(split);
            let error = error_of(varint, front.chain(back));
            assert!(
                error.contains(expected),
                "{name}, split at {split}: {error:?}"
            );
        }
    }
}
