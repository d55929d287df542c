//! The options that decide which types are generated and what they carry: extern paths, the
//! well-known types, and the attributes added to generated items.

use crate::config::Config;

/// The include file that velto-build writes when [`Config::include_file`] names none.
pub(crate) const DEFAULT_INCLUDE_FILE: &str = "_includes.rs";

/// Extern paths, the well-known types and attributes, as the generator's option items.
#[derive(Clone, Debug, Default)]
pub(crate) struct TypeOptions {
    extern_paths: Vec<(String, String)>,
    compile_well_known_types: bool,
    enable_type_names: bool,
    /// `(option key, Protocol Buffers path, attribute)`, in the order they were added.
    attributes: Vec<(&'static str, String, String)>,
}

impl TypeOptions {
    /// The option items: `key=value` pairs and the bare flags, values unescaped.
    pub(crate) fn items(&self) -> Vec<(&'static str, String)> {
        let mut items: Vec<(&'static str, String)> = self
            .extern_paths
            .iter()
            .map(|(path, rust)| ("extern_path", format!("{path}={rust}")))
            .collect();
        for (key, path, attribute) in &self.attributes {
            items.push((key, format!("{path}={attribute}")));
        }
        if self.compile_well_known_types {
            items.push(("compile_well_known_types", String::new()));
        }
        if self.enable_type_names {
            items.push(("enable_type_names", String::new()));
        }
        items
    }
}

impl Config {
    /// The types under the Protocol Buffers path `proto_path` (a package `.shop`, or a type
    /// `.shop.Order`) are not generated: fields of those types name them under the Rust path
    /// `rust_path` instead, which is usually another crate's (`::shop_types`). The packages
    /// and messages below `proto_path` become modules as in generated code: with
    /// `extern_path(".shop", "::shop_types")`, `.shop.Order` is `::shop_types::Order` and
    /// `.shop.Order.Line` is `::shop_types::order::Line`; with
    /// `extern_path(".shop.Order", "::shop_types::Order")` alone, `.shop.Order.Line` is
    /// `::shop_types::order::Line` too. Where several paths cover a type, the longest decides.
    ///
    /// The well-known types (`.google.protobuf`) are mapped to the crate `velto_types`
    /// unless [`Config::compile_well_known_types`] is set.
    pub fn extern_path(
        &mut self,
        proto_path: impl Into<String>,
        rust_path: impl Into<String>,
    ) -> &mut Self {
        self.types
            .extern_paths
            .push((qualified(proto_path.into()), rust_path.into()));
        self
    }

    /// Generates the well-known types (`google/protobuf/*.proto`) that the files import as
    /// structs of their own, instead of naming those of the crate `velto_types` (which the
    /// crate must then depend on). Off by default.
    pub fn compile_well_known_types(&mut self, compile: bool) -> &mut Self {
        self.types.compile_well_known_types = compile;
        self
    }

    /// Every generated message implements `velto_types::Name`, which gives its package and
    /// name, so that `velto_types::Any::pack` and `unpack` take it (the crate must then
    /// depend on `velto-types`), and each package gets a function `register_types(builder:
    /// &mut velto::TypeRegistryBuilder)` that registers its messages, for the JSON form of
    /// an `Any` that holds one. Off by default.
    pub fn enable_type_names(&mut self, enable: bool) -> &mut Self {
        self.types.enable_type_names = enable;
        self
    }

    /// Adds `attribute` (a complete attribute: `#[derive(Hash)]`) to every generated
    /// message, enumeration and oneof enum under `path`. A path is matched as in
    /// [`Config::btree_map`]: `.` for everything, `.pkg`, `.pkg.Message`; a oneof is named
    /// `.pkg.Message.oneof_name`. Attributes are written in the order they were added.
    pub fn type_attribute(
        &mut self,
        path: impl Into<String>,
        attribute: impl Into<String>,
    ) -> &mut Self {
        self.add_attribute("type_attribute", path.into(), attribute.into())
    }

    /// Adds `attribute` to every generated message under `path`.
    pub fn message_attribute(
        &mut self,
        path: impl Into<String>,
        attribute: impl Into<String>,
    ) -> &mut Self {
        self.add_attribute("message_attribute", path.into(), attribute.into())
    }

    /// Adds `attribute` to every generated enumeration and oneof enum under `path`.
    pub fn enum_attribute(
        &mut self,
        path: impl Into<String>,
        attribute: impl Into<String>,
    ) -> &mut Self {
        self.add_attribute("enum_attribute", path.into(), attribute.into())
    }

    /// Adds `attribute` to every generated struct field, oneof field and oneof variant under
    /// `path` (`.pkg.Message.field` for one field, `.pkg.Message` for all of a message's).
    pub fn field_attribute(
        &mut self,
        path: impl Into<String>,
        attribute: impl Into<String>,
    ) -> &mut Self {
        self.add_attribute("field_attribute", path.into(), attribute.into())
    }

    fn add_attribute(&mut self, key: &'static str, path: String, attribute: String) -> &mut Self {
        self.types
            .attributes
            .push((key, qualified(path), attribute));
        self
    }
}

/// A path with its leading dot, which may be left out.
fn qualified(path: String) -> String {
    if path.starts_with('.') {
        path
    } else {
        format!(".{path}")
    }
}
