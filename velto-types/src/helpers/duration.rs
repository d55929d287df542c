//! `Duration`: normalisation and checked conversions to and from `core::time::Duration`.

use core::fmt;

use super::timestamp::{write_fraction, NANOS_PER_SECOND};
use crate::{Duration, Error};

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
