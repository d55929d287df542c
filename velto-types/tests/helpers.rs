//! The hand-written helpers of the well-known types: time conversions, RFC 3339 text,
//! normalisation, Any packing and Value constructors.

use std::collections::BTreeMap;
use std::time::{SystemTime, UNIX_EPOCH};

use velto::Message;
use velto_types::value::Kind;
use velto_types::{Any, Duration, Error, ListValue, Name, Struct, Timestamp, Value};

#[test]
fn timestamps_normalise_by_carrying_nanoseconds_and_saturate() {
    let cases = [
        ((0, -1), (-1, 999_999_999)),
        ((5, 2_000_000_001), (7, 1)),
        ((-5, -2_000_000_001), (-8, 999_999_999)),
        ((i64::MAX, 1_000_000_000), (i64::MAX, 999_999_999)),
        ((i64::MIN, -1), (i64::MIN, 0)),
    ];
    for ((seconds, nanos), (s, n)) in cases {
        let mut t = Timestamp { seconds, nanos };
        t.normalize();
        assert_eq!((t.seconds, t.nanos), (s, n), "{seconds} s {nanos} ns");
    }
}

#[test]
fn durations_normalise_to_one_sign() {
    let cases = [
        ((1, -1), (0, 999_999_999)),
        ((-1, 1), (0, -999_999_999)),
        ((0, -1_500_000_000), (-1, -500_000_000)),
        ((3, 1_000_000_001), (4, 1)),
        ((i64::MAX, 1_000_000_000), (i64::MAX, 999_999_999)),
        ((i64::MIN, -1_000_000_000), (i64::MIN, -999_999_999)),
    ];
    for ((seconds, nanos), (s, n)) in cases {
        let d = Duration::new(seconds, nanos);
        assert_eq!((d.seconds, d.nanos), (s, n), "{seconds} s {nanos} ns");
    }
}

#[test]
fn rfc3339_text_round_trips_and_bad_text_is_an_error() {
    let cases = [
        ("1970-01-01T00:00:00Z", 0, 0),
        ("1972-01-01T10:00:20.021Z", 63_108_020, 21_000_000),
        ("2024-02-29T23:59:59.000001Z", 1_709_251_199, 1_000),
        ("1969-12-31T23:59:59.999999999Z", -1, 999_999_999),
        ("0001-01-01T00:00:00Z", -62_135_596_800, 0),
        (
            "9999-12-31T23:59:59.999999999Z",
            253_402_300_799,
            999_999_999,
        ),
    ];
    for (text, seconds, nanos) in cases {
        let t = Timestamp { seconds, nanos };
        assert_eq!(t.to_string(), text);
        assert_eq!(text.parse::<Timestamp>(), Ok(t), "{text}");
    }
    let offsets = [
        ("2024-01-01T01:30:00+01:30", "2024-01-01T00:00:00Z"),
        ("2023-12-31t23:00:00.5-01:00", "2024-01-01T00:00:00.500Z"),
        (
            "2024-01-01 00:00:00.123456789z",
            "2024-01-01T00:00:00.123456789Z",
        ),
    ];
    for (text, utc) in offsets {
        assert_eq!(text.parse::<Timestamp>().unwrap().to_string(), utc);
    }
    for bad in [
        "",
        "2024-01-01",
        "2024-02-30T00:00:00Z",
        "2023-02-29T00:00:00Z",
        "2024-01-01T24:00:00Z",
        "2024-01-01T00:00:60Z",
        "2024-01-01T00:00:00.Z",
        "2024-01-01T00:00:00.1234567890Z",
        "2024-01-01T00:00:00",
        "2024-01-01T00:00:00+1:00",
        "2024-01-01T00:00:00+24:00",
        "2024-01-01T00:00:00Z ",
        "0000-12-31T00:00:00Z",
        "+2024-01-01T00:00:00Z",
        "2024-01-01T00:00:00ü",
    ] {
        assert_eq!(
            bad.parse::<Timestamp>(),
            Err(Error::InvalidTimestamp),
            "{bad:?}"
        );
    }
    let early = "0001-01-01T00:00:00+00:01".parse::<Timestamp>();
    assert_eq!(early, Err(Error::TimestampOutOfRange));
    assert_eq!(
        Timestamp::new(253_402_300_800, 0).to_string(),
        "+10000-01-01T00:00:00Z"
    );
}

#[test]
fn timestamps_and_system_times_convert_both_ways() {
    for (seconds, nanos) in [
        (0, 0),
        (1_700_000_000, 123),
        (-1, 999_999_999),
        (-86_401, 5),
    ] {
        let t = Timestamp { seconds, nanos };
        let time = SystemTime::try_from(t).unwrap();
        assert_eq!(Timestamp::try_from(time), Ok(t));
    }
    let before = UNIX_EPOCH - std::time::Duration::new(1, 1);
    assert_eq!(
        Timestamp::try_from(before),
        Ok(Timestamp {
            seconds: -2,
            nanos: 999_999_999
        })
    );
    let now = SystemTime::now();
    assert_eq!(
        SystemTime::try_from(Timestamp::try_from(now).unwrap()),
        Ok(now)
    );
}

#[test]
fn durations_convert_checked() {
    let std_duration = std::time::Duration::new(90, 5);
    let d = Duration::try_from(std_duration).unwrap();
    assert_eq!((d.seconds, d.nanos), (90, 5));
    assert_eq!(std::time::Duration::try_from(d), Ok(std_duration));
    assert_eq!(
        std::time::Duration::try_from(Duration::new(2, -1)),
        Ok(std::time::Duration::new(1, 999_999_999))
    );
    for negative in [Duration::new(-1, 0), Duration::new(0, -1)] {
        assert_eq!(
            std::time::Duration::try_from(negative),
            Err(Error::DurationOutOfRange)
        );
    }
    assert_eq!(
        Duration::try_from(std::time::Duration::MAX),
        Err(Error::DurationOutOfRange)
    );
    assert_eq!(Duration::new(1, 500_000_000).to_string(), "1.500s");
    assert_eq!(Duration::new(0, -1).to_string(), "-0.000000001s");
    assert_eq!(Duration::new(-3, 0).to_string(), "-3s");
}

#[test]
fn any_packs_and_unpacks_by_type_url() {
    let duration = Duration::new(5, 1);
    let any = Any::pack(&duration);
    assert_eq!(any.type_url, "type.googleapis.com/google.protobuf.Duration");
    assert_eq!(Duration::type_url(), any.type_url);
    assert!(any.is::<Duration>() && !any.is::<Timestamp>());
    assert_eq!(any.unpack::<Duration>(), Ok(duration));
    assert_eq!(
        any.unpack::<Timestamp>(),
        Err(Error::TypeMismatch {
            expected: "type.googleapis.com/google.protobuf.Timestamp".into(),
            found: any.type_url.clone(),
        })
    );
    let elsewhere = Any {
        type_url: "example.com/types/google.protobuf.Duration".into(),
        ..any.clone()
    };
    assert!(elsewhere.is::<Duration>());
    for url in [
        "google.protobuf.Duration",
        "x/google.protobufXDuration",
        "x/Duration",
    ] {
        let other = Any {
            type_url: url.into(),
            ..any.clone()
        };
        assert!(!other.is::<Duration>(), "{url}");
    }
    let broken = Any {
        value: vec![0x08],
        ..any
    };
    assert!(matches!(broken.unpack::<Duration>(), Err(Error::Decode(_))));
    let nested = Any::pack(&velto_types::Struct::default());
    assert_eq!(
        nested.type_url,
        "type.googleapis.com/google.protobuf.Struct"
    );
}

#[test]
fn values_are_built_from_rust_values() {
    let object: Struct = [("a", Value::from(1.5)), ("b", Value::from("x"))]
        .into_iter()
        .collect();
    let list: ListValue = [true, false].into_iter().collect();
    let value = Value::from(vec![
        Value::null(),
        Value::from(object.clone()),
        Value::from(list),
    ]);
    let Some(Kind::ListValue(items)) = &value.kind else {
        panic!("a list: {value:?}")
    };
    assert_eq!(items.values[0].kind, Some(Kind::NullValue(0)));
    assert_eq!(items.values[1].kind, Some(Kind::StructValue(object)));
    let back = Value::decode(&value.encode_to_vec()[..]).unwrap();
    assert_eq!(back, value);
    let map: BTreeMap<String, Value> = [("k".to_string(), Value::from(true))].into();
    assert_eq!(
        Value::from(map.clone()).kind,
        Some(Kind::StructValue(Struct { fields: map }))
    );
}
