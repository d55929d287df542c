use alloc::vec::Vec;
use core::fmt;

use serde::de::{DeserializeSeed, Deserializer, MapAccess, SeqAccess, Visitor};
use serde::ser::{SerializeMap, SerializeSeq, Serializer};

use super::fields::FieldCodec;
use super::object::{FieldReader, ObjectWriter};
use super::value::{Read, ValueCodec, ValueSeed, Written};
use crate::json::{JsonPath, ReadContext};

/// A field without presence holding a `T`, left out when it equals its default (the second
/// member, the field's declared default).
#[derive(Clone, Copy)]
pub struct Implicit<C, T>(pub C, pub T);

/// A field with presence, `Option<T>`: written when set, even at its default.
#[derive(Clone, Copy)]
pub struct Optional<C>(pub C);

/// A required field holding a `T`: always written.
#[derive(Clone, Copy)]
pub struct Required<C>(pub C);

/// A repeated field, `Vec<T>`: an array, left out when empty.
#[derive(Clone, Copy)]
pub struct Repeated<C>(pub C);

/// Whether `key` names the field.
#[inline]
pub(super) fn is_named(key: &str, names: (&'static str, &'static str)) -> bool {
    key == names.0 || key == names.1
}

/// When `key` is one of the field's `names`, reads the member's value through `codec`, in the
/// context of that member, hands what it read to `take` and answers `tag`; else nothing.
fn read_named<'de, T, C, A>(
    key: &str,
    names: (&'static str, &'static str),
    tag: u32,
    reader: &mut FieldReader<'_, '_, A>,
    codec: C,
    take: impl FnOnce(Read<T>),
) -> Result<Option<u32>, A::Error>
where
    C: ValueCodec<T>,
    A: MapAccess<'de>,
{
    if !is_named(key, names) {
        return Ok(None);
    }
    let path = JsonPath::Field(reader.ctx.path(), names.0);
    let ctx = reader.ctx.at(&path);
    take(
        reader
            .map
            .next_value_seed(ValueSeed { codec, ctx }.of::<T>())?,
    );
    Ok(Some(tag))
}

impl<T, C: ValueCodec<T> + ValueDefault<T>> FieldCodec<T> for Implicit<C, T> {
    #[inline]
    fn write<M: SerializeMap>(
        self,
        value: &T,
        name: &'static str,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error> {
        if !object.ctx.emits_defaults() && self.0.same(value, &self.1) {
            return Ok(());
        }
        object.member(value, name, self.0)
    }

    #[inline]
    fn read<'de, A: MapAccess<'de>>(
        self,
        key: &str,
        place: &mut T,
        names: (&'static str, &'static str),
        tag: u32,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error> {
        read_named(key, names, tag, reader, self.0, |read| match read {
            Read::Value(value) => *place = value,
            Read::Null => *place = self.1,
            Read::Skip => {}
        })
    }
}

/// Whether two values are the same for the purpose of leaving a field out: floats compare
/// by bit pattern, as the binary encoding does, so that `-0.0` is written.
pub trait ValueDefault<T> {
    /// Whether `a` and `b` are the same value.
    fn same(&self, a: &T, b: &T) -> bool;
}

impl<T, C: ValueCodec<T>> FieldCodec<Option<T>> for Optional<C> {
    #[inline]
    fn write<M: SerializeMap>(
        self,
        value: &Option<T>,
        name: &'static str,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error> {
        match value {
            Some(value) => object.member(value, name, self.0),
            None => Ok(()),
        }
    }

    #[inline]
    fn read<'de, A: MapAccess<'de>>(
        self,
        key: &str,
        place: &mut Option<T>,
        names: (&'static str, &'static str),
        tag: u32,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error> {
        read_named(key, names, tag, reader, self.0, |read| match read {
            Read::Value(value) => *place = Some(value),
            Read::Null => *place = None,
            Read::Skip => {}
        })
    }
}

impl<T, C: ValueCodec<T>> FieldCodec<T> for Required<C> {
    #[inline]
    fn write<M: SerializeMap>(
        self,
        value: &T,
        name: &'static str,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error> {
        object.member(value, name, self.0)
    }

    #[inline]
    fn read<'de, A: MapAccess<'de>>(
        self,
        key: &str,
        place: &mut T,
        names: (&'static str, &'static str),
        tag: u32,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error> {
        read_named(key, names, tag, reader, self.0, |read| {
            if let Read::Value(value) = read {
                *place = value;
            }
        })
    }
}

impl<T, C: ValueCodec<T>> FieldCodec<Vec<T>> for Repeated<C> {
    #[inline]
    fn write<M: SerializeMap>(
        self,
        value: &Vec<T>,
        name: &'static str,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error> {
        if value.is_empty() && !object.ctx.emits_defaults() {
            return Ok(());
        }
        let ctx = object.ctx;
        object.entry(
            name,
            &Elements {
                codec: self.0,
                values: value,
                ctx,
            },
        )
    }

    #[inline]
    fn read<'de, A: MapAccess<'de>>(
        self,
        key: &str,
        place: &mut Vec<T>,
        names: (&'static str, &'static str),
        tag: u32,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error> {
        if !is_named(key, names) {
            return Ok(None);
        }
        let path = JsonPath::Field(reader.ctx.path(), names.0);
        let ctx = reader.ctx.at(&path);
        reader.map.next_value_seed(ElementsSeed {
            codec: self.0,
            ctx,
            place,
        })?;
        Ok(Some(tag))
    }
}

/// The elements of a repeated field as an array.
struct Elements<'a, C, T> {
    codec: C,
    values: &'a [T],
    ctx: crate::json::WriteContext<'a>,
}

impl<C: ValueCodec<T>, T> serde::Serialize for Elements<'_, C, T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut seq = serializer.serialize_seq(Some(self.values.len()))?;
        for value in self.values {
            seq.serialize_element(&Written {
                codec: self.codec,
                value,
                ctx: self.ctx,
            })?;
        }
        seq.end()
    }
}

/// The reading of a repeated field's array, appending to the field: `null` leaves it empty,
/// a `null` element is an error, a skipped element is dropped.
struct ElementsSeed<'a, 'p, C, T> {
    codec: C,
    ctx: ReadContext<'a>,
    place: &'p mut Vec<T>,
}

impl<'de, C: ValueCodec<T>, T> DeserializeSeed<'de> for ElementsSeed<'_, '_, C, T> {
    type Value = ();

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<(), D::Error> {
        deserializer.deserialize_any(self)
    }
}

impl<'de, C: ValueCodec<T>, T> Visitor<'de> for ElementsSeed<'_, '_, C, T> {
    type Value = ();

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        write!(f, "an array for the repeated field {}", self.ctx.path())
    }

    fn visit_unit<E: serde::de::Error>(self) -> Result<(), E> {
        Ok(())
    }

    fn visit_seq<S: SeqAccess<'de>>(self, mut seq: S) -> Result<(), S::Error> {
        let ctx = self.ctx.nested()?;
        let mut index = 0;
        loop {
            let path = JsonPath::Index(ctx.path(), index);
            let element = ValueSeed {
                codec: self.codec,
                ctx: ctx.at(&path),
            };
            match seq.next_element_seed(element.of::<T>())? {
                None => return Ok(()),
                Some(Read::Value(value)) => self.place.push(value),
                Some(Read::Null) => {
                    return Err(ctx
                        .at(&path)
                        .error("null is not a value of a repeated field"))
                }
                Some(Read::Skip) => {}
            }
            index += 1;
        }
    }
}

// A required value is also the codec of a oneof member's value, which is written whenever the
// member is set.
impl<T, C: ValueCodec<T>> ValueCodec<T> for Required<C> {
    #[inline]
    fn write<S: Serializer>(
        self,
        value: &T,
        serializer: S,
        ctx: crate::json::WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        self.0.write(value, serializer, ctx)
    }

    #[inline]
    fn read<'de, D: Deserializer<'de>>(
        self,
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Read<T>, D::Error> {
        self.0.read(deserializer, ctx)
    }
}
