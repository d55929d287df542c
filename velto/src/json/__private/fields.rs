use core::marker::PhantomData;

use serde::de::MapAccess;
use serde::ser::SerializeMap;

use super::object::{FieldReader, ObjectWriter};

/// How a field of storage `F` is written as members of its message's object and read back:
/// a value codec under a label, a map, or a oneof.
pub trait FieldCodec<F> {
    /// Writes the field under `name`, unless the label leaves it out.
    fn write<M: SerializeMap>(
        self,
        value: &F,
        name: &'static str,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error>;

    /// Reads the field when `key` is one of its `names` (JSON name, `.proto` name), answering
    /// its `tag`; nothing when the key is not the field's.
    fn read<'de, A: MapAccess<'de>>(
        self,
        key: &str,
        place: &mut F,
        names: (&'static str, &'static str),
        tag: u32,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error>;
}

/// The fields of a message as members of its JSON object; the derive implements it.
pub trait JsonFields: Default {
    /// Writes the fields in declaration order.
    fn write_json_fields<M: SerializeMap>(
        &self,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error>;

    /// Reads the member `key` into its field and answers the field's tag (a oneof member's
    /// own tag), or nothing when no field has that name.
    fn read_json_field<'de, A: MapAccess<'de>>(
        &mut self,
        key: &str,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error>;
}

/// The members of a oneof, each a member of the JSON object of the message that holds it; the
/// Oneof derive implements it.
pub trait JsonOneof: Sized {
    /// Writes the member held.
    fn write_json_member<M: SerializeMap>(
        &self,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error>;

    /// Reads the member `key` into `slot` and answers its tag, or nothing when no member has
    /// that name.
    fn read_json_member<'de, A: MapAccess<'de>>(
        slot: &mut Option<Self>,
        key: &str,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error>;
}

/// The codec of a oneof field, `Option<O>`: its members stand in the message's object under
/// their own names.
pub struct Oneof<O>(pub PhantomData<fn() -> O>);

impl<O> Clone for Oneof<O> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<O> Copy for Oneof<O> {}

impl<O: JsonOneof> FieldCodec<Option<O>> for Oneof<O> {
    #[inline]
    fn write<M: SerializeMap>(
        self,
        value: &Option<O>,
        _name: &'static str,
        object: &mut ObjectWriter<'_, M>,
    ) -> Result<(), M::Error> {
        match value {
            Some(member) => member.write_json_member(object),
            None => Ok(()),
        }
    }

    #[inline]
    fn read<'de, A: MapAccess<'de>>(
        self,
        key: &str,
        place: &mut Option<O>,
        _names: (&'static str, &'static str),
        _tag: u32,
        reader: &mut FieldReader<'_, '_, A>,
    ) -> Result<Option<u32>, A::Error> {
        O::read_json_member(place, key, reader)
    }
}
