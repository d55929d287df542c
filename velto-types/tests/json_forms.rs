//! The text forms that the Protocol Buffers JSON mapping gives `Timestamp`, `Duration` and
//! `FieldMask`, read and written, with every kind of bad text.

use velto_types::{Duration, Error, FieldMask, Timestamp};

#[test]
fn timestamps_in_json_use_upper_case_letters_and_the_valid_range() {
    let good = [
        ("1970-01-01T08:00:01+08:00", (1, 0)),
        ("1969-12-31T16:00:01-08:00", (1, 0)),
        ("0001-01-01T00:00:00Z", (-62_135_596_800, 0)),
        (
            "9999-12-31T23:59:59.999999999Z",
            (253_402_300_799, 999_999_999),
        ),
        ("1970-01-01T00:00:00.1Z", (0, 100_000_000)),
        ("1970-01-01T00:00:00.12345Z", (0, 123_450_000)),
    ];
    for (text, (seconds, nanos)) in good {
        assert_eq!(
            Timestamp::from_json_form(text),
            Ok(Timestamp { seconds, nanos }),
            "{text}"
        );
    }
    let bad = [
        ("0001-01-01t00:00:00Z", Error::InvalidTimestamp),
        ("0001-01-01T00:00:00z", Error::InvalidTimestamp),
        ("0001-01-01 00:00:00Z", Error::InvalidTimestamp),
        ("0001-01-01T00:00:00", Error::InvalidTimestamp),
        ("0000-01-01T00:00:00Z", Error::InvalidTimestamp),
        ("10000-01-01T00:00:00Z", Error::InvalidTimestamp),
        ("0001-01-01T00:00:00+00:01", Error::TimestampOutOfRange),
        ("9999-12-31T23:59:59-00:01", Error::TimestampOutOfRange),
    ];
    for (text, error) in bad {
        assert_eq!(Timestamp::from_json_form(text), Err(error), "{text}");
    }
    let written = [
        ((0, 0), "1970-01-01T00:00:00Z"),
        ((0, 10_000_000), "1970-01-01T00:00:00.010Z"),
        ((0, 10_000), "1970-01-01T00:00:00.000010Z"),
        ((0, 10), "1970-01-01T00:00:00.000000010Z"),
    ];
    for ((seconds, nanos), text) in written {
        let timestamp = Timestamp { seconds, nanos };
        assert_eq!(timestamp.to_json_form().as_deref(), Ok(text));
    }
    for (seconds, nanos) in [(-62_135_596_801, 0), (253_402_300_800, 0), (0, -1)] {
        let timestamp = Timestamp { seconds, nanos };
        assert_eq!(timestamp.to_json_form(), Err(Error::TimestampOutOfRange));
    }
}

#[test]
fn durations_read_and_write_seconds_with_a_fraction() {
    let good = [
        ("1.5s", (1, 500_000_000)),
        ("-0.5s", (0, -500_000_000)),
        ("0s", (0, 0)),
        ("-0s", (0, 0)),
        ("315576000000.999999999s", (315_576_000_000, 999_999_999)),
        ("-315576000000.999999999s", (-315_576_000_000, -999_999_999)),
        ("1.000000001s", (1, 1)),
    ];
    for (text, (seconds, nanos)) in good {
        assert_eq!(text.parse(), Ok(Duration { seconds, nanos }), "{text}");
    }
    let bad = [
        ("1", Error::InvalidDuration),
        ("s", Error::InvalidDuration),
        ("1.s", Error::InvalidDuration),
        (".5s", Error::InvalidDuration),
        ("+1s", Error::InvalidDuration),
        ("1.0000000001s", Error::InvalidDuration),
        ("1 s", Error::InvalidDuration),
        ("--1s", Error::InvalidDuration),
        ("1e3s", Error::InvalidDuration),
        ("315576000001s", Error::DurationOutOfRange),
        ("-315576000001.000000000s", Error::DurationOutOfRange),
        ("99999999999999999999999s", Error::DurationOutOfRange),
    ];
    for (text, error) in bad {
        assert_eq!(text.parse::<Duration>(), Err(error), "{text}");
    }
    let written = [
        ((1, 0), "1s"),
        ((1, 10_000_000), "1.010s"),
        ((-1, -10_000), "-1.000010s"),
        ((0, -10), "-0.000000010s"),
    ];
    for ((seconds, nanos), text) in written {
        let duration = Duration { seconds, nanos };
        assert_eq!(duration.to_json_form().as_deref(), Ok(text));
        assert_eq!(text.parse(), Ok(duration));
    }
    for (seconds, nanos) in [
        (315_576_000_001, 0),
        (-315_576_000_001, 0),
        (1, -1),
        (-1, 1),
        (0, 1_000_000_000),
    ] {
        let duration = Duration { seconds, nanos };
        assert_eq!(duration.to_json_form(), Err(Error::DurationOutOfRange));
    }
}

#[test]
fn field_masks_join_camel_case_paths_that_round_trip() {
    let mask = |paths: &[&str]| FieldMask {
        paths: paths.iter().map(|p| p.to_string()).collect(),
    };
    let pairs = [
        (
            mask(&["foo_bar", "baz", "foo_bar_baz"]),
            "fooBar,baz,fooBarBaz",
        ),
        (mask(&["a.b_c", "x2_y", "_private"]), "a.bC,x2Y,Private"),
        (mask(&[]), ""),
    ];
    for (paths, text) in pairs {
        assert_eq!(paths.to_json_form().as_deref(), Ok(text));
        assert_eq!(FieldMask::from_json_form(text), Ok(paths));
    }
    for path in ["fooBar", "foo_3_bar", "foo__bar", "foo_", "a,b", ""] {
        assert_eq!(
            mask(&[path]).to_json_form(),
            Err(Error::InvalidFieldMaskPath(path.into())),
            "{path:?}"
        );
    }
    for text in ["foo,bar_bar", "foo,,bar", ","] {
        assert!(
            matches!(
                FieldMask::from_json_form(text),
                Err(Error::InvalidFieldMaskPath(_))
            ),
            "{text:?}"
        );
    }
}
