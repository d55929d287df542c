//! What the generated JSON code calls: the codec of each field kind and label, the object
//! writer and field reader that carry the context, and the message visitor. Not a public API.

mod base64;

/// serde_json, for the crates beside this one that hold JSON values while they read.
pub use serde_json;
mod enums;
mod fields;
mod floats;
mod ints;
mod keys;
mod labels;
mod maps;
mod message;
mod object;
mod text;
mod value;

pub use enums::Enum;
pub use fields::{FieldCodec, JsonFields, JsonOneof, Oneof};
pub use floats::{Double, Float};
pub use ints::{Int32, Int64, Uint32, Uint64};
pub use labels::{Implicit, Optional, Repeated, Required, ValueDefault};
pub use maps::{KeyCodec, MapOf, MapStore};
pub use message::{read_message, write_message, Msg};
pub use object::{FieldReader, ObjectWriter};
pub use text::{Bool, ByteStore, Bytes, Str, Utf8Bytes};
pub use value::{Read, ValueCodec};
