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
//! // src/lib.rs: the package `shop`, generated into OUT_DIR/shop.rs
//! pub mod shop {
//!     include!(concat!(env!("OUT_DIR"), "/shop.rs"));
//! }
//! ```
//!
//! `protoc` (the `PROTOC` environment variable, else `protoc` on `PATH`) turns the files and
//! everything they import into a descriptor set, which the velto generator (the C++ core of
//! `velto-core`) turns into one Rust file per Protocol Buffers package: messages deriving
//! `velto::Message`, enumerations deriving `velto::Enumeration`, oneofs deriving
//! `velto::Oneof`, nested types in a module named after their message. The crate needs the
//! runtime `velto` as a dependency. Packages that refer to each other need the include file
//! ([`Config::include_file`]), which nests every package as `pub mod` modules.

mod config;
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
