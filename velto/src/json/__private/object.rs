use serde::de::{IgnoredAny, MapAccess};
use serde::ser::SerializeMap;

use super::fields::FieldCodec;
use super::value::{Read, ValueCodec, ValueSeed, Written};
use crate::json::{JsonPath, ReadContext, WriteContext};

/// The object of one message as it is written: its serializer's map and the context that
/// nested values are written in.
pub struct ObjectWriter<'a, M> {
    pub(super) map: M,
    pub(super) ctx: WriteContext<'a>,
}

impl<'a, M: SerializeMap> ObjectWriter<'a, M> {
    /// The context of the message.
    pub fn context(&self) -> WriteContext<'a> {
        self.ctx
    }

    /// Writes the field `name` through `codec`, if the codec writes it.
    #[inline]
    pub fn field<F, C: FieldCodec<F>>(
        &mut self,
        value: &F,
        name: &'static str,
        codec: C,
    ) -> Result<(), M::Error> {
        codec.write(value, name, self)
    }

    /// Writes the member `name`: `value` through `codec`.
    #[inline]
    pub fn member<T, C: ValueCodec<T>>(
        &mut self,
        value: &T,
        name: &'static str,
        codec: C,
    ) -> Result<(), M::Error> {
        let ctx = self.ctx;
        self.map
            .serialize_entry(name, &Written { codec, value, ctx })
    }

    /// Writes the member `name` with a value that serializes itself.
    pub(super) fn entry<V: serde::Serialize>(
        &mut self,
        name: &'static str,
        value: &V,
    ) -> Result<(), M::Error> {
        self.map.serialize_entry(name, value)
    }
}

/// The object of one message as it is read: its map access, positioned before the value of
/// the member whose name the message's fields were offered, and the message's context.
pub struct FieldReader<'r, 'c, A> {
    pub(super) map: &'r mut A,
    pub(super) ctx: ReadContext<'c>,
}

impl<'de, 'c, A: MapAccess<'de>> FieldReader<'_, 'c, A> {
    /// The context of the message.
    pub fn context(&self) -> ReadContext<'c> {
        self.ctx
    }

    /// Reads the field `place` when `key` is its JSON name `json` or its `.proto` name
    /// `proto`; answers `tag`, or nothing when the key is not the field's.
    #[inline]
    pub fn field<F, C: FieldCodec<F>>(
        &mut self,
        key: &str,
        place: &mut F,
        names: (&'static str, &'static str),
        tag: u32,
        codec: C,
    ) -> Result<Option<u32>, A::Error> {
        codec.read(key, place, names, tag, self)
    }

    /// Reads the value of the member `name` through `codec`, for a member of a oneof that
    /// holds a member already when `occupied`: nothing for `null` or a skipped value, else
    /// the value, and an error when the oneof already holds one.
    pub fn member<T, C: ValueCodec<T>>(
        &mut self,
        name: &'static str,
        occupied: bool,
        codec: C,
    ) -> Result<Option<T>, A::Error> {
        let path = JsonPath::Field(self.ctx.path(), name);
        let ctx = self.ctx.at(&path);
        match self
            .map
            .next_value_seed(ValueSeed { codec, ctx }.of::<T>())?
        {
            Read::Value(_) if occupied => {
                Err(ctx.error("a second member of a oneof; it takes at most one"))
            }
            Read::Value(value) => Ok(Some(value)),
            Read::Null | Read::Skip => Ok(None),
        }
    }

    /// Skips the value of the member just read.
    pub(super) fn skip(&mut self) -> Result<(), A::Error> {
        self.map.next_value::<IgnoredAny>().map(|_| ())
    }
}
