use serde::de::{DeserializeSeed, Deserializer};
use serde::ser::{Serialize, Serializer};

use crate::json::{ReadContext, WriteContext};

/// What reading one JSON value gave: a value, `null`, or a value to be skipped (an unknown
/// enum name when unknown fields are ignored).
pub enum Read<T> {
    /// The value.
    Value(T),
    /// JSON `null`, which stands for the field's default.
    Null,
    /// A value that is dropped, leaving the field as it was.
    Skip,
}

impl<T> Read<T> {
    /// The value turned into another by `f`; `null` and a skip as they are.
    pub fn map<U>(self, f: impl FnOnce(T) -> U) -> Read<U> {
        match self {
            Read::Value(value) => Read::Value(f(value)),
            Read::Null => Read::Null,
            Read::Skip => Read::Skip,
        }
    }
}

/// The JSON form of one value of a type `T`: a scalar type, an enumeration or a message.
pub trait ValueCodec<T>: Copy {
    /// Writes `value`.
    fn write<S: Serializer>(
        self,
        value: &T,
        serializer: S,
        ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error>;

    /// Reads a value.
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<T>, D::Error>;
}

/// A value written through its codec, in its caller's context.
pub(super) struct Written<'a, C, T> {
    pub(super) codec: C,
    pub(super) value: &'a T,
    pub(super) ctx: WriteContext<'a>,
}

impl<C: ValueCodec<T>, T> Serialize for Written<'_, C, T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        self.codec.write(self.value, serializer, self.ctx)
    }
}

/// The reading of one value through its codec, in the reader's context.
pub(super) struct ValueSeed<'a, C> {
    pub(super) codec: C,
    pub(super) ctx: ReadContext<'a>,
}

impl<'de, C: ValueCodec<T>, T> DeserializeSeed<'de> for ValueSeedOf<'_, C, T> {
    type Value = Read<T>;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Read<T>, D::Error> {
        self.seed.codec.read(deserializer, self.seed.ctx)
    }
}

/// A `ValueSeed` with the type it reads fixed.
pub(super) struct ValueSeedOf<'a, C, T> {
    pub(super) seed: ValueSeed<'a, C>,
    pub(super) target: core::marker::PhantomData<fn() -> T>,
}

impl<'a, C> ValueSeed<'a, C> {
    /// The seed that reads a `T`.
    pub(super) fn of<T>(self) -> ValueSeedOf<'a, C, T> {
        ValueSeedOf {
            seed: self,
            target: core::marker::PhantomData,
        }
    }
}
