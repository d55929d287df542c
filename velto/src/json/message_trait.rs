use serde::{Deserializer, Serializer};

use super::context::{ReadContext, WriteContext};

/// A message with a proto3 JSON form. `#[derive(Message)]` implements it with the feature
/// `serde`; a type whose JSON form is not its fields' object (the well-known types) carries
/// `#[velto(custom_json)]`, which keeps the derive from implementing it, and implements it by
/// hand. Either way the derive's `Serialize` and `Deserialize` call it with the default
/// options, and nested fields of the type call it with their caller's context.
pub trait JsonMessage: Sized {
    /// Writes the message's JSON form to `serializer`.
    fn write_json<S: Serializer>(
        &self,
        serializer: S,
        ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error>;

    /// Reads a message from its JSON form, within `ctx`'s limits. JSON `null` answers `None`,
    /// which a field takes as its default; a type whose form includes `null` (as
    /// `google.protobuf.Value`'s does) answers a value for it instead.
    fn read_json<'de, D: Deserializer<'de>>(
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Self>, D::Error>;
}

/// An enumeration with a proto3 JSON form: its values by name. `#[derive(Enumeration)]`
/// implements it with the feature `serde`, naming each value by its variant's name or by the
/// variant's `#[velto(proto_name = "...")]`; `#[velto(custom_json)]` on the enum leaves it to
/// a hand-written implementation.
pub trait JsonEnum {
    /// The name of `value`, or nothing for a number that names no value (written as the
    /// number).
    fn json_name(value: i32) -> Option<&'static str>;

    /// The value that `name` names, or nothing.
    fn from_json_name(name: &str) -> Option<i32>;

    /// The value that JSON `null` stands for; nothing, the default, when `null` means the
    /// field's default (it does for every enumeration but `google.protobuf.NullValue`).
    fn from_json_null() -> Option<i32> {
        None
    }

    /// Whether `value` is written as JSON `null` (`google.protobuf.NullValue`'s one value).
    fn writes_null(value: i32) -> bool {
        let _ = value;
        false
    }
}

/// A boxed message has the JSON form of the message (a message field marked `boxed`).
impl<M: JsonMessage> JsonMessage for alloc::boxed::Box<M> {
    fn write_json<S: Serializer>(
        &self,
        serializer: S,
        ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        (**self).write_json(serializer, ctx)
    }

    fn read_json<'de, D: Deserializer<'de>>(
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Self>, D::Error> {
        Ok(M::read_json(deserializer, ctx)?.map(alloc::boxed::Box::new))
    }
}
