//! `Any` as a JSON object: `@type` and the fields of the message it holds, or `@type` and
//! `value` for a well-known type, whose JSON form is not an object of fields.

use core::fmt;

use alloc::format;
use alloc::string::String;
use velto::serde::de::{self, Deserializer, MapAccess, Visitor};
use velto::serde::ser::{self, Serialize, SerializeMap, Serializer};
use velto::json::__private::serde_json::{Map, Value as JsonValue};
use velto::json::{JsonMessage, JsonPath, ReadContext, WriteContext};
use velto::{type_name_of_url, TypeEntry};

use super::buffer::read_object;
use super::flatten::Flatten;
use crate::{
    Any, BoolValue, BytesValue, DoubleValue, Duration, Empty, FieldMask, FloatValue, Int32Value,
    Int64Value, ListValue, StringValue, Struct, Timestamp, UInt32Value, UInt64Value, Value,
};

/// The member of an `Any` that holds its type URL.
const TYPE_MEMBER: &str = "@type";
/// The member of an `Any` that holds a well-known type's JSON form.
const VALUE_MEMBER: &str = "value";

/// The entry of a well-known type whose JSON form is not an object of its fields, which an
/// `Any` writes under `value`.
fn value_form_entry(full_name: &str) -> Option<TypeEntry> {
    Some(match full_name.strip_prefix("google.protobuf.")? {
        "Any" => TypeEntry::of::<Any>(),
        "Duration" => TypeEntry::of::<Duration>(),
        "FieldMask" => TypeEntry::of::<FieldMask>(),
        "Struct" => TypeEntry::of::<Struct>(),
        "Value" => TypeEntry::of::<Value>(),
        "ListValue" => TypeEntry::of::<ListValue>(),
        "Timestamp" => TypeEntry::of::<Timestamp>(),
        "DoubleValue" => TypeEntry::of::<DoubleValue>(),
        "FloatValue" => TypeEntry::of::<FloatValue>(),
        "Int64Value" => TypeEntry::of::<Int64Value>(),
        "UInt64Value" => TypeEntry::of::<UInt64Value>(),
        "Int32Value" => TypeEntry::of::<Int32Value>(),
        "UInt32Value" => TypeEntry::of::<UInt32Value>(),
        "BoolValue" => TypeEntry::of::<BoolValue>(),
        "StringValue" => TypeEntry::of::<StringValue>(),
        "BytesValue" => TypeEntry::of::<BytesValue>(),
        _ => return None,
    })
}

/// How an `Any` holding `full_name` is written, and the entry that reads and writes it: a
/// well-known type of this crate, else a type of the options' registry.
fn resolve(full_name: &str, registry: Option<&velto::TypeRegistry>) -> Option<(Form, TypeEntry)> {
    if let Some(entry) = value_form_entry(full_name) {
        return Some((Form::Value, entry));
    }
    if full_name == "google.protobuf.Empty" {
        return Some((Form::Fields, TypeEntry::of::<Empty>()));
    }
    let entry = registry?.find_name(full_name)?;
    Some((Form::Fields, entry.clone()))
}

/// Where an `Any` puts the JSON form of the message it holds.
#[derive(Clone, Copy, PartialEq)]
enum Form {
    /// Beside `@type`, as the members of the same object.
    Fields,
    /// Under the member `value`.
    Value,
}

/// The error text of a type URL that names no type the `Any` can find.
fn unknown_type(type_url: &str) -> String {
    format!("the type URL {type_url:?} names no type of the options' type registry")
}

impl JsonMessage for Any {
    /// `{}` for an empty `Any`; an error for a type URL that names no known type and for a
    /// value that does not decode as its type.
    fn write_json<S: Serializer>(
        &self,
        serializer: S,
        ctx: WriteContext<'_>,
    ) -> Result<S::Ok, S::Error> {
        if self.type_url.is_empty() {
            if !self.value.is_empty() {
                return Err(ser::Error::custom("an Any with a value has no type URL"));
            }
            return serializer.serialize_map(Some(0))?.end();
        }
        let (form, entry) = type_name_of_url(&self.type_url)
            .and_then(|name| resolve(name, ctx.registry()))
            .ok_or_else(|| ser::Error::custom(unknown_type(&self.type_url)))?;
        let message = entry.decode_for_json(&self.value, ctx).map_err(|error| {
            ser::Error::custom(format_args!(
                "the value of an Any does not decode as {}: {error}",
                entry.full_name()
            ))
        })?;
        let mut map = serializer.serialize_map(None)?;
        map.serialize_entry(TYPE_MEMBER, &self.type_url)?;
        match form {
            Form::Value => map.serialize_entry(VALUE_MEMBER, &message)?,
            Form::Fields => message.serialize(Flatten(&mut map))?,
        }
        map.end()
    }

    fn read_json<'de, D: Deserializer<'de>>(
        deserializer: D,
        ctx: ReadContext<'_>,
    ) -> Result<Option<Self>, D::Error> {
        deserializer.deserialize_any(AnyVisitor { ctx })
    }
}

/// Reads an `Any`: the whole object first, since `@type` may come after the fields it
/// decides, then the message from what remains.
struct AnyVisitor<'a> {
    ctx: ReadContext<'a>,
}

impl<'de> Visitor<'de> for AnyVisitor<'_> {
    type Value = Option<Any>;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "an object with \"@type\" for {}", self.ctx.path())
    }

    fn visit_unit<E: de::Error>(self) -> Result<Option<Any>, E> {
        Ok(None)
    }

    fn visit_map<A: MapAccess<'de>>(self, map: A) -> Result<Option<Any>, A::Error> {
        let members = read_object(map, self.ctx)?;
        read_members(members, self.ctx).map(Some)
    }
}

/// The `Any` of an object's members.
fn read_members<E: de::Error>(
    mut members: Map<String, JsonValue>,
    ctx: ReadContext<'_>,
) -> Result<Any, E> {
    let type_url = match members.remove(TYPE_MEMBER) {
        None if members.is_empty() => return Ok(Any::default()),
        None => return Err(ctx.error("an Any with members has no \"@type\"")),
        Some(JsonValue::String(type_url)) => type_url,
        Some(_) => return Err(ctx.error("the \"@type\" of an Any is not a string")),
    };
    let (form, entry) = type_name_of_url(&type_url)
        .and_then(|name| resolve(name, ctx.registry()))
        .ok_or_else(|| ctx.error(unknown_type(&type_url)))?;
    let read = |json: JsonValue, ctx: ReadContext<'_>| {
        entry
            .read_json_encoded(json, ctx)
            .map_err(|error| E::custom(error))
    };
    let value = match form {
        Form::Fields => read(JsonValue::Object(members), ctx)?,
        Form::Value => {
            let json = members
                .remove(VALUE_MEMBER)
                .ok_or_else(|| ctx.error("an Any of a well-known type has no \"value\""))?;
            if let Some(extra) = members.keys().next() {
                if !ctx.ignores_unknown_fields() {
                    let path = JsonPath::Field(ctx.path(), extra);
                    return Err(ctx
                        .at(&path)
                        .error("an Any of a well-known type has no such member"));
                }
            }
            let path = JsonPath::Field(ctx.path(), VALUE_MEMBER);
            read(json, ctx.at(&path))?
        }
    };
    Ok(Any {
        type_url,
        value: value.unwrap_or_default(),
    })
}
