use core::fmt;

use super::context::{ReadContext, WriteContext};
use super::message_trait::JsonMessage;
use super::path::JsonPath;
use super::Error;
use crate::TypeRegistry;

/// How messages are written to and read from JSON. Built with [`JsonOptions::new`] and its
/// setters; [`to_string`](JsonOptions::to_string) and [`from_str`](JsonOptions::from_str) use
/// it, and [`write_context`](JsonOptions::write_context) and
/// [`read_context`](JsonOptions::read_context) hand it to a hand-written serde call.
#[derive(Clone, Copy)]
pub struct JsonOptions<'r> {
    pub(crate) ignore_unknown_fields: bool,
    pub(crate) emit_defaults: bool,
    pub(crate) recursion_limit: u32,
    pub(crate) registry: Option<&'r TypeRegistry>,
}

/// The default depth to which JSON objects and arrays may nest, the binary decoder's limit.
pub const DEFAULT_RECURSION_LIMIT: u32 = 100;

impl<'r> JsonOptions<'r> {
    /// The defaults: unknown fields and unknown enum names are errors, fields at their default
    /// value are left out, nesting is limited to 100, no type registry.
    pub const fn new() -> Self {
        JsonOptions {
            ignore_unknown_fields: false,
            emit_defaults: false,
            recursion_limit: DEFAULT_RECURSION_LIMIT,
            registry: None,
        }
    }

    /// When reading, skips object members that name no field and enum names that name no
    /// value (the field is then left unset) instead of failing.
    pub const fn ignore_unknown_fields(mut self, ignore: bool) -> Self {
        self.ignore_unknown_fields = ignore;
        self
    }

    /// When writing, also writes the fields without presence that hold their default value
    /// (zero numbers, empty strings, empty repeated fields and maps).
    pub const fn emit_defaults(mut self, emit: bool) -> Self {
        self.emit_defaults = emit;
        self
    }

    /// When reading, the depth to which messages and lists may nest before the input is
    /// refused.
    pub const fn recursion_limit(mut self, limit: u32) -> Self {
        self.recursion_limit = limit;
        self
    }

    /// The registry of message types through which `google.protobuf.Any` finds the type that
    /// its `@type` names.
    pub const fn registry(mut self, registry: &'r TypeRegistry) -> Self {
        self.registry = Some(registry);
        self
    }

    /// Whether unknown fields and enum names are skipped when reading.
    pub const fn ignores_unknown_fields(&self) -> bool {
        self.ignore_unknown_fields
    }

    /// Whether fields at their default value are written.
    pub const fn emits_defaults(&self) -> bool {
        self.emit_defaults
    }

    /// The type registry, if one was given.
    pub fn type_registry(&self) -> Option<&'r TypeRegistry> {
        self.registry
    }

    /// The context in which a message is written with these options.
    pub fn write_context(&self) -> WriteContext<'_> {
        WriteContext::new(self)
    }

    /// The context in which a message is read with these options, at the top of the input.
    pub fn read_context(&self) -> ReadContext<'_> {
        ReadContext::new(self, &JsonPath::Root)
    }

    /// `message` as compact JSON.
    #[cfg(feature = "std")]
    pub fn to_string<M: JsonMessage>(&self, message: &M) -> Result<alloc::string::String, Error> {
        let mut out = alloc::vec::Vec::new();
        let mut serializer = serde_json::Serializer::new(&mut out);
        message.write_json(&mut serializer, self.write_context())?;
        // serde_json writes only valid UTF-8.
        Ok(alloc::string::String::from_utf8(out).expect("serde_json writes UTF-8"))
    }

    /// `message` as JSON indented by two spaces, one member per line.
    #[cfg(feature = "std")]
    pub fn to_string_pretty<M: JsonMessage>(
        &self,
        message: &M,
    ) -> Result<alloc::string::String, Error> {
        let mut out = alloc::vec::Vec::new();
        let mut serializer = serde_json::Serializer::pretty(&mut out);
        message.write_json(&mut serializer, self.write_context())?;
        Ok(alloc::string::String::from_utf8(out).expect("serde_json writes UTF-8"))
    }

    /// The message that `text` holds as JSON. Text after the value is an error, and so is
    /// `null`, which holds no message (but for a type whose JSON form includes `null`, such as
    /// `google.protobuf.Value`).
    pub fn from_str<M: JsonMessage>(&self, text: &str) -> Result<M, Error> {
        let mut deserializer = serde_json::Deserializer::from_str(text);
        let message = M::read_json(&mut deserializer, self.read_context())?;
        deserializer.end()?;
        message.ok_or_else(|| serde::de::Error::custom("null is no message"))
    }
}

impl Default for JsonOptions<'_> {
    fn default() -> Self {
        JsonOptions::new()
    }
}

impl fmt::Debug for JsonOptions<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("JsonOptions")
            .field("ignore_unknown_fields", &self.ignore_unknown_fields)
            .field("emit_defaults", &self.emit_defaults)
            .field("recursion_limit", &self.recursion_limit)
            .field("registry", &self.registry.is_some())
            .finish()
    }
}
