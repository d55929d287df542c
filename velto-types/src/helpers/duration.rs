//! `Duration`: normalisation and checked conversions to and from `core::time::Duration`.

use core::fmt;
use core::str::FromStr;

use alloc::string::{String, ToString};

use super::timestamp::{write_fraction, NANOS_PER_SECOND};
use crate::{Duration, Error};

/// The largest number of seconds of a valid duration, about 10,000 years.
const MAX_SECONDS: i64 = 315_576_000_000;

impl Duration {
    /// The duration of `seconds` and `nanos`, normalised.
    pub fn new(seconds: i64, nanos: i32) -> Self {
        let mut duration = Duration { seconds, nanos };
        duration.normalize();
        duration
    }

    /// Carries whole seconds of `nanos` into `seconds` and gives both the same sign, as the
    /// Protocol Buffers documentation asks (`1 s, -1 ns` becomes `0 s, 999,999,999 ns`). A
    /// carry beyond the range of `seconds` saturates at its limit.
    pub fn normalize(&mut self) {
        let carry = i64::from(self.nanos / NANOS_PER_SECOND);
        let mut nanos = self.nanos % NANOS_PER_SECOND;
        let Some(mut seconds) = self.seconds.checked_add(carry) else {
            *self = match carry < 0 {
                true => Duration {
                    seconds: i64::MIN,
                    nanos: -(NANOS_PER_SECOND - 1),
                },
                false => Duration {
                    seconds: i64::MAX,
                    nanos: NANOS_PER_SECOND - 1,
                },
            };
            return;
        };
        if seconds > 0 && nanos < 0 {
            seconds -= 1;
            nanos += NANOS_PER_SECOND;
        } else if seconds < 0 && nanos > 0 {
            seconds += 1;
            nanos -= NANOS_PER_SECOND;
        }
        *self = Duration { seconds, nanos };
    }

    /// True for a duration of at most 315,576,000,000 seconds either way whose nanoseconds
    /// are within one second and of the sign of its seconds, the range and form that the
    /// Protocol Buffers documentation allows.
    pub fn is_valid(&self) -> bool {
        let signs_agree =
            (self.seconds >= 0 && self.nanos >= 0) || (self.seconds <= 0 && self.nanos <= 0);
        (-MAX_SECONDS..=MAX_SECONDS).contains(&self.seconds)
            && self.nanos.unsigned_abs() < NANOS_PER_SECOND as u32
            && signs_agree
    }

    /// The Protocol Buffers JSON form (the `Display` text, `1.500s`), or
    /// [`Error::DurationOutOfRange`] for a duration that is not valid
    /// ([`Duration::is_valid`]): the JSON mapping has no form for it.
    pub fn to_json_form(&self) -> Result<String, Error> {
        match self.is_valid() {
            true => Ok(self.to_string()),
            false => Err(Error::DurationOutOfRange),
        }
    }
}

/// Reads the Protocol Buffers JSON form: an optional `-`, whole seconds, an optional fraction
/// of 1 to 9 digits and `s` (`1.5s`, `-0.000000001s`). Fails with [`Error::InvalidDuration`]
/// on any other text and with [`Error::DurationOutOfRange`] beyond 315,576,000,000 seconds
/// either way.
impl FromStr for Duration {
    type Err = Error;

    fn from_str(text: &str) -> Result<Self, Error> {
        let body = text.strip_suffix('s').ok_or(Error::InvalidDuration)?;
        let (negative, body) = match body.strip_prefix('-') {
            Some(rest) => (true, rest),
            None => (false, body),
        };
        let (whole, fraction) = match body.split_once('.') {
            Some((whole, fraction)) => (whole, Some(fraction)),
            None => (body, None),
        };
        let seconds = whole_seconds(whole)?;
        let nanos = match fraction {
            Some(digits) => fraction_nanos(digits)?,
            None => 0,
        };
        if seconds > MAX_SECONDS {
            return Err(Error::DurationOutOfRange);
        }
        Ok(match negative {
            true => Duration {
                seconds: -seconds,
                nanos: -nanos,
            },
            false => Duration { seconds, nanos },
        })
    }
}

/// One or more decimal digits as a number, saturated far beyond any valid duration.
fn whole_seconds(digits: &str) -> Result<i64, Error> {
    if digits.is_empty() || !digits.bytes().all(|b| b.is_ascii_digit()) {
        return Err(Error::InvalidDuration);
    }
    Ok(digits.bytes().fold(0i64, |value, digit| {
        value
            .saturating_mul(10)
            .saturating_add(i64::from(digit - b'0'))
    }))
}

/// 1 to 9 decimal digits after the point, as nanoseconds.
fn fraction_nanos(digits: &str) -> Result<i32, Error> {
    if !(1..=9).contains(&digits.len()) || !digits.bytes().all(|b| b.is_ascii_digit()) {
        return Err(Error::InvalidDuration);
    }
    let value = digits
        .bytes()
        .fold(0i32, |value, digit| value * 10 + i32::from(digit - b'0'));
    Ok(value * 10i32.pow(9 - digits.len() as u32))
}

/// The duration of a `core::time::Duration`; an error when its seconds do not fit an `i64`.
impl TryFrom<core::time::Duration> for Duration {
    type Error = Error;

    fn try_from(duration: core::time::Duration) -> Result<Self, Error> {
        let seconds = i64::try_from(duration.as_secs()).map_err(|_| Error::DurationOutOfRange)?;
        Ok(Duration {
            seconds,
            nanos: duration.subsec_nanos() as i32,
        })
    }
}

/// The `core::time::Duration` of a duration, normalised first; an error when it is negative.
impl TryFrom<Duration> for core::time::Duration {
    type Error = Error;

    fn try_from(mut duration: Duration) -> Result<Self, Error> {
        duration.normalize();
        if duration.seconds < 0 || duration.nanos < 0 {
            return Err(Error::DurationOutOfRange);
        }
        Ok(core::time::Duration::new(
            duration.seconds as u64,
            duration.nanos as u32,
        ))
    }
}

/// The Protocol Buffers JSON form, normalised first: seconds with 0, 3, 6 or 9 digits of
/// fraction and `s` (`1.5s` is written `1.500s`, `-0.000000001s`).
impl fmt::Display for Duration {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let mut normal = *self;
        normal.normalize();
        if normal.seconds < 0 || normal.nanos < 0 {
            f.write_str("-")?;
        }
        write!(f, "{}", normal.seconds.unsigned_abs())?;
        write_fraction(f, normal.nanos.abs())?;
        f.write_str("s")
    }
}
