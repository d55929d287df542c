//! Generates velto structs from `.proto` files in a build script.
//!
//! ```no_run
//! // build.rs
//! fn main() -> Result<(), velto_build::Error> {
//!     velto_build::compile_protos(&["proto/shop.proto"], &["proto"])
//! }
//! ```
//!
//! ```ignore
//! // src/lib.rs: every package, nested as `pub mod` modules (`shop::Order`), through the
//! // include file that velto-build writes beside the packages' files
//! include!(concat!(env!("OUT_DIR"), "/_includes.rs"));
//! ```
//!
//! The .proto compiler built into the velto core turns the files and everything they import
//! into a descriptor set (no protoc is needed; the well-known types `google/protobuf/*.proto`
//! are built in), which the velto generator, in the same core, turns into one Rust file per
//! Protocol Buffers package: messages deriving
//! `velto::Message`, enumerations deriving `velto::Enumeration`, oneofs deriving
//! `velto::Oneof`, nested types in a module named after their message. The crate needs the
//! runtime `velto` as a dependency, and `velto-types` when its schemas import the well-known
//! types (`google/protobuf/timestamp.proto` and the rest), which are named from there rather
//! than generated ([`Config::compile_well_known_types`] generates them instead). References
//! between packages resolve through the include file ([`Config::include_file`]); types of
//! other crates are named with [`Config::extern_path`]; attributes are added with
//! [`Config::type_attribute`] and its kin.
//!
//! A protoc runs instead only when asked for: [`Config::protoc`] or the `PROTOC` environment
//! variable names it. A descriptor set made elsewhere can be given directly to
//! [`Config::compile_fds`].

mod config;
mod descriptors;
mod error;
mod protoc;
mod types;

pub use crate::config::Config;
pub use crate::error::Error;

use std::path::Path;

/// Generates the Rust of the `.proto` files `protos` and their imports, found under the
/// folders `includes`, into `OUT_DIR` with the default [`Config`].
pub fn compile_protos(
    protos: &[impl AsRef<Path>],
    includes: &[impl AsRef<Path>],
) -> Result<(), Error> {
    Config::new().compile_protos(protos, includes)
}
