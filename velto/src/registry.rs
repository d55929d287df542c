//! The message types that an `Any` may hold, found by type URL.
//!
//! A [`TypeRegistry`] is built once, by a [`TypeRegistryBuilder`], and read from then on: it
//! is a plain value, shared by reference or behind an `Arc`, and never global. Each
//! [`TypeEntry`] keeps, for one message type, the functions of every output that reads or
//! writes an `Any` holding it (with the feature `serde`, its JSON form).

use alloc::collections::BTreeMap;
use alloc::string::String;
use core::fmt;

use crate::{type_name_of_url, Message, Name};

#[cfg(feature = "serde")]
mod json;
#[cfg(feature = "serde")]
pub use json::DecodedMessage;

/// What a message type needs to be registered: [`Message`], [`Name`] and `Default`, and with
/// the feature `serde` also [`JsonMessage`](crate::json::JsonMessage), which the derive then
/// implements. Every type that has them has this trait.
pub trait Registrable: Message + Name + Default + Outputs + 'static {}

impl<M: Message + Name + Default + Outputs + 'static> Registrable for M {}

/// The traits of the enabled outputs that read and write an `Any`, which every registered
/// message type must have: one trait per output, each asking nothing while its feature is
/// off. Another output adds its own trait here, and its function table to [`TypeEntry`].
pub trait Outputs: JsonOutput {}

impl<M: JsonOutput> Outputs for M {}

/// With the feature `serde`, [`JsonMessage`](crate::json::JsonMessage): the JSON form.
#[cfg(feature = "serde")]
pub trait JsonOutput: crate::json::JsonMessage {}
#[cfg(feature = "serde")]
impl<M: crate::json::JsonMessage> JsonOutput for M {}

/// Without the feature `serde`, nothing.
#[cfg(not(feature = "serde"))]
pub trait JsonOutput {}
#[cfg(not(feature = "serde"))]
impl<M> JsonOutput for M {}

/// One registered message type: its full name and the functions through which each output
/// reads and writes it inside an `Any`.
#[derive(Clone)]
pub struct TypeEntry {
    full_name: String,
    #[cfg(feature = "serde")]
    json: json::JsonFunctions,
}

impl TypeEntry {
    /// The entry of the message type `M`.
    pub fn of<M: Registrable>() -> Self {
        TypeEntry {
            full_name: M::full_name(),
            #[cfg(feature = "serde")]
            json: json::JsonFunctions::of::<M>(),
        }
    }

    /// The type's full name, `google.protobuf.Duration`.
    pub fn full_name(&self) -> &str {
        &self.full_name
    }
}

impl fmt::Debug for TypeEntry {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_tuple("TypeEntry").field(&self.full_name).finish()
    }
}

/// The message types that `Any` values may hold, by full name; built by a
/// [`TypeRegistryBuilder`] and unchanged from then on.
///
/// ```
/// # #[derive(Clone, PartialEq, velto::Message)]
/// # pub struct Point { #[velto(int32)] pub x: i32 }
/// # impl velto::Name for Point { const PACKAGE: &'static str = "geo"; const NAME: &'static str = "Point"; }
/// let registry = velto::TypeRegistry::builder().register::<Point>().build();
/// assert!(registry.find("type.googleapis.com/geo.Point").is_some());
/// ```
#[derive(Clone, Default)]
pub struct TypeRegistry {
    entries: BTreeMap<String, TypeEntry>,
}

impl TypeRegistry {
    /// A builder of a registry, empty.
    pub fn builder() -> TypeRegistryBuilder {
        TypeRegistryBuilder::default()
    }

    /// The entry of the type that `type_url` names by what follows its last `/`, whatever
    /// comes before (`type.googleapis.com/geo.Point` finds `geo.Point`); `None` for a type
    /// that is not registered and for a URL without a `/`.
    pub fn find(&self, type_url: &str) -> Option<&TypeEntry> {
        self.find_name(type_name_of_url(type_url)?)
    }

    /// The entry of the type whose full name is `full_name` (`geo.Point`).
    pub fn find_name(&self, full_name: &str) -> Option<&TypeEntry> {
        self.entries.get(full_name)
    }

    /// The full names of the registered types, in sorted order.
    pub fn names(&self) -> impl Iterator<Item = &str> {
        self.entries.keys().map(String::as_str)
    }
}

impl fmt::Debug for TypeRegistry {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_set().entries(self.names()).finish()
    }
}

/// Collects the message types of a [`TypeRegistry`]: one at a time with
/// [`register`](Self::register), or a package at a time through the `register_types`
/// function that velto-build writes for each package.
///
/// ```
/// # mod geo {
/// # #[derive(Clone, PartialEq, velto::Message)]
/// # pub struct Point { #[velto(int32)] pub x: i32 }
/// # impl velto::Name for Point { const PACKAGE: &'static str = "geo"; const NAME: &'static str = "Point"; }
/// # pub fn register_types(builder: &mut velto::TypeRegistryBuilder) { builder.register::<Point>(); }
/// # }
/// let registry = velto::TypeRegistry::builder()
///     .register_all(geo::register_types)
///     .build();
/// assert_eq!(registry.names().collect::<Vec<_>>(), ["geo.Point"]);
/// ```
#[derive(Clone, Default)]
pub struct TypeRegistryBuilder {
    entries: BTreeMap<String, TypeEntry>,
}

impl TypeRegistryBuilder {
    /// Adds the message type `M`; a type of the same full name added before is replaced.
    pub fn register<M: Registrable>(&mut self) -> &mut Self {
        self.add(TypeEntry::of::<M>())
    }

    /// Adds `entry`; an entry of the same full name added before is replaced.
    pub fn add(&mut self, entry: TypeEntry) -> &mut Self {
        self.entries.insert(entry.full_name.clone(), entry);
        self
    }

    /// Lets `register_types` add its types, as the function velto-build writes for each
    /// package does: `builder.register_all(my_package::register_types)`.
    pub fn register_all(&mut self, register_types: impl FnOnce(&mut Self)) -> &mut Self {
        register_types(self);
        self
    }

    /// The registry of the types added so far.
    pub fn build(&self) -> TypeRegistry {
        TypeRegistry {
            entries: self.entries.clone(),
        }
    }
}

impl fmt::Debug for TypeRegistryBuilder {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_set().entries(self.entries.keys()).finish()
    }
}
