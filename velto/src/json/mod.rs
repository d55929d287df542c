//! The canonical proto3 JSON mapping, through serde (feature `serde`).
//!
//! With the feature, `#[derive(Message)]` also implements [`JsonMessage`] and serde's
//! `Serialize` and `Deserialize` for the struct, `#[derive(Enumeration)]` implements
//! [`JsonEnum`] and `#[derive(Oneof)]` the hidden oneof hooks. The plain serde
//! implementations use the default [`JsonOptions`]; the functions here take options:
//!
//! ```ignore
//! let text = velto::json::to_string(&message)?;
//! let back: Person = velto::json::JsonOptions::new()
//!     .ignore_unknown_fields(true)
//!     .from_str(&text)?;
//! ```
//!
//! The options reach every nested message through the [`WriteContext`] and [`ReadContext`]
//! that the generated code hands down, never through global state.

mod context;
mod message_trait;
mod options;
mod path;

#[doc(hidden)]
pub mod __private;

pub use context::{ReadContext, WriteContext};
pub use message_trait::{JsonEnum, JsonMessage};
pub use options::JsonOptions;
pub use path::JsonPath;

/// The error of reading or writing JSON: serde_json's, which carries the line and column of a
/// syntax error and, for a value that does not fit its field, the JSON path of the field.
pub type Error = serde_json::Error;

/// `message` as compact JSON, with the default options.
#[cfg(feature = "std")]
pub fn to_string<M: JsonMessage>(message: &M) -> Result<alloc::string::String, Error> {
    JsonOptions::new().to_string(message)
}

/// The message that `text` holds as JSON, with the default options: unknown fields are an
/// error, and objects nest at most 100 deep.
pub fn from_str<M: JsonMessage>(text: &str) -> Result<M, Error> {
    JsonOptions::new().from_str(text)
}
