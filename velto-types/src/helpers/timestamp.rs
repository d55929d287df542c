//! `Timestamp`: normalisation, `SystemTime` conversions, and RFC 3339 text.

use core::fmt;
use core::str::FromStr;

use alloc::string::{String, ToString};

use super::civil::{civil_from_days, days_from_civil, days_in_month};
use crate::{Error, Timestamp};

pub(crate) const NANOS_PER_SECOND: i32 = 1_000_000_000;
const SECONDS_PER_DAY: i64 = 86_400;
/// 0001-01-01T00:00:00Z, the earliest valid timestamp.
const MIN_SECONDS: i64 = -62_135_596_800;
/// 9999-12-31T23:59:59Z, the second of the latest valid timestamp.
const MAX_SECONDS: i64 = 253_402_300_799;

impl Timestamp {
    /// The timestamp `seconds` and `nanos` after 1970-01-01T00:00:00Z, normalised.
    pub fn new(seconds: i64, nanos: i32) -> Self {
        let mut timestamp = Timestamp { seconds, nanos };
        timestamp.normalize();
        timestamp
    }

    /// Brings `nanos` into `0..1_000_000_000`, carrying whole seconds into `seconds`: a
    /// negative `nanos` counts back from the next second (`-1 s, +999,999,999 ns` for
    /// `0 s, -1 ns`). A carry beyond the range of `seconds` saturates at its limit.
    pub fn normalize(&mut self) {
        let carry = i64::from(self.nanos.div_euclid(NANOS_PER_SECOND));
        let nanos = self.nanos.rem_euclid(NANOS_PER_SECOND);
        match self.seconds.checked_add(carry) {
            Some(seconds) => *self = Timestamp { seconds, nanos },
            None if carry < 0 => {
                *self = Timestamp {
                    seconds: i64::MIN,
                    nanos: 0,
                }
            }
            None => {
                *self = Timestamp {
                    seconds: i64::MAX,
                    nanos: NANOS_PER_SECOND - 1,
                }
            }
        }
    }

    /// True for a normalised timestamp from 0001-01-01T00:00:00Z to
    /// 9999-12-31T23:59:59.999999999Z, the range that the Protocol Buffers documentation
    /// allows.
    pub fn is_valid(&self) -> bool {
        (MIN_SECONDS..=MAX_SECONDS).contains(&self.seconds)
            && (0..NANOS_PER_SECOND).contains(&self.nanos)
    }

    /// The timestamp of a UTC date and time, checked: an error unless every part is in its
    /// range and the result is valid ([`Timestamp::is_valid`]).
    pub fn date_time(
        year: i64,
        month: u32,
        day: u32,
        hour: u32,
        minute: u32,
        second: u32,
        nanos: u32,
    ) -> Result<Self, Error> {
        let date_ok = (1..=12).contains(&month) && day >= 1 && day <= days_in_month(year, month);
        let time_ok = hour < 24 && minute < 60 && second < 60 && nanos < 1_000_000_000;
        if !(date_ok && time_ok && (1..=9999).contains(&year)) {
            return Err(Error::TimestampOutOfRange);
        }
        let seconds = days_from_civil(year, month, day) * SECONDS_PER_DAY
            + i64::from(hour * 3600 + minute * 60 + second);
        Ok(Timestamp {
            seconds,
            nanos: nanos as i32,
        })
    }
}

/// RFC 3339 in UTC, as the Protocol Buffers JSON form writes it: `1972-01-01T10:00:20Z`,
/// with 3, 6 or 9 digits of fraction when the nanoseconds need them (`.021Z`). The timestamp
/// is normalised first; a year beyond 9999 or before 1 is written with its sign
/// (`+10000-01-01T00:00:00Z`), which no valid timestamp has.
impl fmt::Display for Timestamp {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let mut normal = *self;
        normal.normalize();
        let days = normal.seconds.div_euclid(SECONDS_PER_DAY);
        let in_day = normal.seconds.rem_euclid(SECONDS_PER_DAY);
        let (year, month, day) = civil_from_days(days);
        if (0..=9999).contains(&year) {
            write!(f, "{year:04}")?;
        } else {
            write!(f, "{year:+}")?;
        }
        let (hour, minute, second) = (in_day / 3600, in_day / 60 % 60, in_day % 60);
        write!(f, "-{month:02}-{day:02}T{hour:02}:{minute:02}:{second:02}")?;
        write_fraction(f, normal.nanos)?;
        f.write_str("Z")
    }
}

/// The fraction of a second in 0, 3, 6 or 9 digits, the fewest that hold `nanos`.
pub(crate) fn write_fraction(f: &mut fmt::Formatter<'_>, nanos: i32) -> fmt::Result {
    if nanos == 0 {
        Ok(())
    } else if nanos % 1_000_000 == 0 {
        write!(f, ".{:03}", nanos / 1_000_000)
    } else if nanos % 1_000 == 0 {
        write!(f, ".{:06}", nanos / 1_000)
    } else {
        write!(f, ".{nanos:09}")
    }
}

/// Reads an RFC 3339 date-time: `YYYY-MM-DDTHH:MM:SS`, an optional fraction of 1 to 9
/// digits, and `Z` or an offset `+HH:MM` / `-HH:MM` (`t`, `z` and a space for `T` are
/// accepted). Fails with [`Error::InvalidTimestamp`] on any other text and on a part out of
/// its range (the 30th of February, second 60), and with [`Error::TimestampOutOfRange`] when
/// the instant is not valid ([`Timestamp::is_valid`]).
impl FromStr for Timestamp {
    type Err = Error;

    fn from_str(text: &str) -> Result<Self, Error> {
        parse_rfc3339(text, Letters::AnyCase)
    }
}

impl Timestamp {
    /// Reads the Protocol Buffers JSON form: RFC 3339 as [`FromStr`] reads it, but with the
    /// upper-case `T` and `Z` only, as the JSON mapping asks.
    pub fn from_json_form(text: &str) -> Result<Self, Error> {
        parse_rfc3339(text, Letters::UpperCase)
    }

    /// The Protocol Buffers JSON form (the `Display` text), or
    /// [`Error::TimestampOutOfRange`] for a timestamp that is not valid
    /// ([`Timestamp::is_valid`]): the JSON mapping has no form for it.
    pub fn to_json_form(&self) -> Result<String, Error> {
        match self.is_valid() {
            true => Ok(self.to_string()),
            false => Err(Error::TimestampOutOfRange),
        }
    }
}

/// The separator and zone letters that a date-time may use.
#[derive(Clone, Copy, PartialEq)]
enum Letters {
    /// `T`, `t` or a space between date and time; `Z` or `z` for UTC.
    AnyCase,
    /// `T` and `Z` only.
    UpperCase,
}

fn parse_rfc3339(text: &str, letters: Letters) -> Result<Timestamp, Error> {
    let strict = letters == Letters::UpperCase;
    let mut reader = Reader(text.as_bytes());
    let year = reader.number(4)?;
    reader.expect(b"-")?;
    let month = reader.number(2)?;
    reader.expect(b"-")?;
    let day = reader.number(2)?;
    reader.expect(if strict { b"T" } else { b"Tt " })?;
    let hour = reader.number(2)?;
    reader.expect(b":")?;
    let minute = reader.number(2)?;
    reader.expect(b":")?;
    let second = reader.number(2)?;
    let nanos = reader.fraction()?;
    let offset = reader.offset(if strict { b"Z" } else { b"Zz" })?;
    if !reader.0.is_empty() {
        return Err(Error::InvalidTimestamp);
    }
    let local = Timestamp::date_time(i64::from(year), month, day, hour, minute, second, nanos)
        .map_err(|_| Error::InvalidTimestamp)?;
    let utc = Timestamp {
        seconds: local.seconds - offset,
        nanos: local.nanos,
    };
    if utc.is_valid() {
        Ok(utc)
    } else {
        Err(Error::TimestampOutOfRange)
    }
}

/// The text of an RFC 3339 date-time not yet read.
struct Reader<'a>(&'a [u8]);

impl Reader<'_> {
    /// Exactly `digits` decimal digits.
    fn number(&mut self, digits: usize) -> Result<u32, Error> {
        if self.0.len() < digits || !self.0[..digits].iter().all(u8::is_ascii_digit) {
            return Err(Error::InvalidTimestamp);
        }
        let value = self.0[..digits]
            .iter()
            .fold(0, |value, digit| value * 10 + u32::from(digit - b'0'));
        self.0 = &self.0[digits..];
        Ok(value)
    }

    /// One of the bytes `choices`.
    fn expect(&mut self, choices: &[u8]) -> Result<(), Error> {
        match self.0.split_first() {
            Some((byte, rest)) if choices.contains(byte) => {
                self.0 = rest;
                Ok(())
            }
            _ => Err(Error::InvalidTimestamp),
        }
    }

    /// `.` and 1 to 9 digits as nanoseconds, or nothing.
    fn fraction(&mut self) -> Result<u32, Error> {
        if self.0.first() != Some(&b'.') {
            return Ok(0);
        }
        self.0 = &self.0[1..];
        let digits = self.0.iter().take_while(|b| b.is_ascii_digit()).count();
        if digits == 0 || digits > 9 {
            return Err(Error::InvalidTimestamp);
        }
        let value = self.number(digits)?;
        Ok(value * 10u32.pow((9 - digits) as u32))
    }

    /// One of the letters `utc` as 0, or `+HH:MM` / `-HH:MM` as seconds east of UTC.
    fn offset(&mut self, utc: &[u8]) -> Result<i64, Error> {
        if self.expect(utc).is_ok() {
            return Ok(0);
        }
        let sign = match self.0.first() {
            Some(b'+') => 1,
            Some(b'-') => -1,
            _ => return Err(Error::InvalidTimestamp),
        };
        self.0 = &self.0[1..];
        let hours = self.number(2)?;
        self.expect(b":")?;
        let minutes = self.number(2)?;
        if hours > 23 || minutes > 59 {
            return Err(Error::InvalidTimestamp);
        }
        Ok(sign * i64::from(hours * 3600 + minutes * 60))
    }
}

#[cfg(feature = "std")]
mod system_time {
    use std::time::{Duration, SystemTime, UNIX_EPOCH};

    use crate::{Error, Timestamp};

    /// The instant of a `SystemTime`; an error when its seconds from 1970 do not fit an `i64`.
    impl TryFrom<SystemTime> for Timestamp {
        type Error = Error;

        fn try_from(time: SystemTime) -> Result<Self, Error> {
            let (seconds, nanos, after) = match time.duration_since(UNIX_EPOCH) {
                Ok(since) => (since.as_secs(), since.subsec_nanos(), true),
                Err(before) => {
                    let before = before.duration();
                    (before.as_secs(), before.subsec_nanos(), false)
                }
            };
            let seconds = i64::try_from(seconds).map_err(|_| Error::TimestampOutOfRange)?;
            let nanos = nanos as i32;
            Ok(match after {
                true => Timestamp { seconds, nanos },
                false => Timestamp::new(-seconds, -nanos),
            })
        }
    }

    /// The `SystemTime` of a timestamp, normalised first; an error when the platform's
    /// `SystemTime` cannot hold it.
    impl TryFrom<Timestamp> for SystemTime {
        type Error = Error;

        fn try_from(mut timestamp: Timestamp) -> Result<Self, Error> {
            timestamp.normalize();
            let nanos = Duration::from_nanos(timestamp.nanos as u64);
            let whole = Duration::from_secs(timestamp.seconds.unsigned_abs());
            let second = match timestamp.seconds >= 0 {
                true => UNIX_EPOCH.checked_add(whole),
                false => UNIX_EPOCH.checked_sub(whole),
            };
            second
                .and_then(|second| second.checked_add(nanos))
                .ok_or(Error::TimestampOutOfRange)
        }
    }
}
