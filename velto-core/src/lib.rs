//! The velto core for Rust crates: the C++ logic of velto's derives (and, with the features
//! `codegen` and `tools`, its generator of Rust from `.proto` files and the printing of the
//! velto-expand tool), compiled by this crate's build script and reached through safe wrappers
//! of its C interface.
//!
//! One crate compiles the core for all of its users — the derive crate `velto-derive`, the
//! build-script crate `velto-build` and the `velto-expand` tool — so that a clean build
//! compiles it once, with the union of the features they ask for. The derives' JSON and text
//! outputs and the checks of the build with diagnostics are compiled only with the features
//! `json`, `text` and `diagnostics`, which `velto-derive`'s `serde`, `text` and `diagnostics`
//! turn on.

#[cfg(feature = "codegen")]
mod compile;
mod derive;
#[cfg(feature = "tools")]
mod expand_file;
mod ffi;
#[cfg(feature = "codegen")]
mod generate;

#[cfg(feature = "codegen")]
pub use crate::compile::compile_protos;
pub use crate::derive::{
    expand, expand_diagnostics, expand_diagnostics_with, expand_with, Derive, Diagnosis, Outputs,
    PlacedError,
};
#[cfg(feature = "tools")]
pub use crate::expand_file::{expand_file, Printout, Selection};
#[cfg(feature = "codegen")]
pub use crate::generate::{generate, plugin_response, GeneratedFile};
