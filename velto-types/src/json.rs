//! The Protocol Buffers JSON forms of the well-known types, through serde: a `Timestamp` as
//! RFC 3339 text, a `Duration` as `"1.5s"`, a `FieldMask` as comma-joined `lowerCamelCase`
//! paths, `Struct`, `Value` and `ListValue` as the JSON they stand for, `NullValue` as
//! `null`, and an `Any` as an object with `@type`.

mod any;
mod buffer;
mod empty;
mod flatten;
mod null_value;
mod text_forms;
mod value;
mod wrappers;
