//! The Protocol Buffers JSON forms of the well-known types, through serde: a `Timestamp` as
//! RFC 3339 text, a `Duration` as `"1.5s"`, a `FieldMask` as comma-joined `lowerCamelCase`
//! paths, `Struct`, `Value` and `ListValue` as the JSON they stand for, `NullValue` as
//! `null`, and an `Any` as an object with `@type`.

mod any;
mod flatten;
mod text_forms;
mod value;

pub use any::register_types;
