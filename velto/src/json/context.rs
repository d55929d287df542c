use core::fmt::Display;

use super::options::JsonOptions;
use super::path::JsonPath;
use crate::TypeRegistry;

/// What a message's JSON writer needs from the caller: the options, handed down unchanged to
/// every nested message.
#[derive(Clone, Copy, Debug)]
pub struct WriteContext<'a> {
    options: &'a JsonOptions<'a>,
}

// The options of the plain serde implementations.
const DEFAULT_OPTIONS: &JsonOptions<'static> = &JsonOptions::new();

impl<'a> WriteContext<'a> {
    /// The context of `options`.
    pub fn new(options: &'a JsonOptions<'a>) -> Self {
        WriteContext { options }
    }

    /// The options.
    pub fn options(&self) -> &'a JsonOptions<'a> {
        self.options
    }

    /// Whether fields at their default value are written.
    pub fn emits_defaults(&self) -> bool {
        self.options.emit_defaults
    }

    /// The type registry, if the caller gave one.
    pub fn registry(&self) -> Option<&'a TypeRegistry> {
        self.options.registry
    }
}

impl Default for WriteContext<'static> {
    fn default() -> Self {
        WriteContext::new(DEFAULT_OPTIONS)
    }
}

/// What a message's JSON reader needs from the caller: the options, the depth that nesting
/// may still take, and the path of the value being read, for error texts.
#[derive(Clone, Copy, Debug)]
pub struct ReadContext<'a> {
    options: &'a JsonOptions<'a>,
    depth_left: u32,
    path: &'a JsonPath<'a>,
}

impl<'a> ReadContext<'a> {
    /// The context of `options` for a value at `path`, with the whole recursion limit left.
    pub fn new(options: &'a JsonOptions<'a>, path: &'a JsonPath<'a>) -> Self {
        ReadContext {
            options,
            depth_left: options.recursion_limit,
            path,
        }
    }

    /// The options.
    pub fn options(&self) -> &'a JsonOptions<'a> {
        self.options
    }

    /// Whether unknown members and enum names are skipped.
    pub fn ignores_unknown_fields(&self) -> bool {
        self.options.ignore_unknown_fields
    }

    /// The type registry, if the caller gave one.
    pub fn registry(&self) -> Option<&'a TypeRegistry> {
        self.options.registry
    }

    /// The path of the value being read.
    pub fn path(&self) -> &'a JsonPath<'a> {
        self.path
    }

    /// The same context for a value at `path`.
    pub fn at<'b>(&self, path: &'b JsonPath<'b>) -> ReadContext<'b>
    where
        'a: 'b,
    {
        ReadContext {
            options: self.options,
            depth_left: self.depth_left,
            path,
        }
    }

    /// The context one level of nesting down (an object or array inside this value), or the
    /// error "recursion limit reached" when the limit is used up.
    pub fn nested<E: serde::de::Error>(&self) -> Result<ReadContext<'a>, E> {
        match self.depth_left.checked_sub(1) {
            Some(depth_left) => Ok(ReadContext {
                depth_left,
                ..*self
            }),
            None => Err(self.error("recursion limit reached")),
        }
    }

    /// An error about the value being read, prefixed with its path.
    pub fn error<E: serde::de::Error>(&self, what: impl Display) -> E {
        match self.path {
            JsonPath::Root => E::custom(what),
            path => E::custom(format_args!("{path}: {what}")),
        }
    }
}

impl Default for ReadContext<'static> {
    fn default() -> Self {
        ReadContext::new(DEFAULT_OPTIONS, &JsonPath::Root)
    }
}
