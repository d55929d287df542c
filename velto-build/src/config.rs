//! The options of a generation and the generation itself.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};

use crate::descriptors;
use crate::error::Error;

/// The options of a generation, set one by one:
///
/// ```no_run
/// velto_build::Config::new()
///     .btree_map(["."])
///     .bytes([".shop.Image.data"])
///     .include_file("protos.rs")
///     .compile_protos(&["proto/shop.proto", "proto/billing.proto"], &["proto"])
///     .unwrap();
/// ```
#[derive(Clone, Debug, Default)]
pub struct Config {
    btree_map: Vec<String>,
    bytes: Vec<String>,
    include_file: Option<String>,
    out_dir: Option<PathBuf>,
    protoc: Option<PathBuf>,
    unknown_fields: bool,
}

impl Config {
    /// The defaults: `HashMap` for maps, `Vec<u8>` for bytes, no include file, `OUT_DIR`, and
    /// the .proto compiler built into velto (or the protoc that `PROTOC` names, if set).
    pub fn new() -> Self {
        Config::default()
    }

    /// Map fields under each of `paths` become `BTreeMap`. A path is a fully qualified
    /// Protocol Buffers name (`.pkg.Message.field`, `.pkg`, or `.` for every field) and covers
    /// everything declared inside it.
    pub fn btree_map<I, S>(&mut self, paths: I) -> &mut Self
    where
        I: IntoIterator<Item = S>,
        S: AsRef<str>,
    {
        extend_paths(&mut self.btree_map, paths);
        self
    }

    /// `bytes` fields under each of `paths` (named as for [`Config::btree_map`]) become
    /// `velto::bytes::Bytes` instead of `Vec<u8>`.
    pub fn bytes<I, S>(&mut self, paths: I) -> &mut Self
    where
        I: IntoIterator<Item = S>,
        S: AsRef<str>,
    {
        extend_paths(&mut self.bytes, paths);
        self
    }

    /// Also writes the file `name` into the out folder, which nests every package as
    /// `pub mod` modules (`pub mod shop { pub mod billing { include!("shop.billing.rs"); } }`),
    /// so that references between packages resolve. Include it once, at the crate root or in
    /// a module of its own: `include!(concat!(env!("OUT_DIR"), "/protos.rs"));`.
    pub fn include_file(&mut self, name: impl Into<String>) -> &mut Self {
        self.include_file = Some(name.into());
        self
    }

    /// Every generated message keeps the fields that it does not know, in a field
    /// `#[velto(unknown_fields)] pub unknown_fields: ::velto::UnknownFields`, and re-emits
    /// them when encoded; every generated oneof enum lists its tags (`#[velto(tag_list)]`) for
    /// it. Off by default: unknown fields are dropped.
    pub fn unknown_fields(&mut self, keep: bool) -> &mut Self {
        self.unknown_fields = keep;
        self
    }

    /// Writes the files into `dir` instead of `OUT_DIR`; the folder is made if it is missing.
    pub fn out_dir(&mut self, dir: impl Into<PathBuf>) -> &mut Self {
        self.out_dir = Some(dir.into());
        self
    }

    /// Runs the protoc at `path` to read the `.proto` files, instead of the compiler built into
    /// velto (which also gives way to the protoc that the `PROTOC` variable names).
    pub fn protoc(&mut self, path: impl Into<PathBuf>) -> &mut Self {
        self.protoc = Some(path.into());
        self
    }

    /// Generates the Rust of the `.proto` files `protos` and their imports, found under the
    /// folders `includes`: one file per Protocol Buffers package (`shop.billing.rs`; `_.rs` for
    /// files without a package), and the include file if one is set. Tells cargo to run the
    /// build script again when a file, a folder or `PROTOC` changes.
    pub fn compile_protos(
        &self,
        protos: &[impl AsRef<Path>],
        includes: &[impl AsRef<Path>],
    ) -> Result<(), Error> {
        let protos: Vec<&Path> = protos.iter().map(AsRef::as_ref).collect();
        let includes: Vec<&Path> = includes.iter().map(AsRef::as_ref).collect();
        let options = self.generator_options()?;
        let out_dir = self.out_folder()?;
        for input in protos.iter().chain(&includes) {
            println!("cargo:rerun-if-changed={}", input.display());
        }
        println!("cargo:rerun-if-env-changed=PROTOC");

        fs::create_dir_all(&out_dir).map_err(|e| cannot_write(&out_dir, e))?;
        let set = descriptors::descriptor_set(
            &protos,
            &includes,
            self.protoc.as_deref(),
            env::var_os("PROTOC"),
            &out_dir,
        )?;
        self.generate_into(&set, &options, &out_dir)
    }

    /// Generates the Rust of every file of `descriptor_set`, the bytes of a
    /// `FileDescriptorSet` that holds every file the others import (as `protoc
    /// --include_imports --descriptor_set_out` writes it), as [`Config::compile_protos`] does
    /// for `.proto` files.
    pub fn compile_fds(&self, descriptor_set: &[u8]) -> Result<(), Error> {
        let options = self.generator_options()?;
        let out_dir = self.out_folder()?;
        fs::create_dir_all(&out_dir).map_err(|e| cannot_write(&out_dir, e))?;
        self.generate_into(descriptor_set, &options, &out_dir)
    }

    fn generate_into(&self, set: &[u8], options: &str, out_dir: &Path) -> Result<(), Error> {
        let files = velto_core::generate(set, options)
            .map_err(|message| Error::new(format!("velto-build: {message}")))?;
        for file in files {
            let path = out_dir.join(&file.name);
            fs::write(&path, file.content).map_err(|e| cannot_write(&path, e))?;
        }
        Ok(())
    }

    /// The options as the generator reads them: `key=value` items (the bare `unknown_fields`)
    /// separated by commas.
    fn generator_options(&self) -> Result<String, Error> {
        let paths = self.btree_map.iter().map(|p| ("btree_map", p));
        let bytes = self.bytes.iter().map(|p| ("bytes", p));
        let include = self.include_file.iter().map(|name| ("include_file", name));
        let mut items = Vec::new();
        for (key, value) in paths.chain(bytes).chain(include) {
            if value.contains(',') {
                return Err(Error::new(format!(
                    "velto-build: the {key} option `{value}` holds a comma, which no Protocol Buffers name or file name here may"
                )));
            }
            items.push(format!("{key}={value}"));
        }
        if self.unknown_fields {
            items.push("unknown_fields".to_string());
        }
        Ok(items.join(","))
    }

    fn out_folder(&self) -> Result<PathBuf, Error> {
        match &self.out_dir {
            Some(dir) => Ok(dir.clone()),
            None => env::var_os("OUT_DIR").map(PathBuf::from).ok_or_else(|| {
                Error::new(
                    "velto-build: OUT_DIR is not set: run compile_protos from a build script, or choose a folder with Config::out_dir",
                )
            }),
        }
    }
}

fn extend_paths<I, S>(list: &mut Vec<String>, paths: I)
where
    I: IntoIterator<Item = S>,
    S: AsRef<str>,
{
    list.extend(paths.into_iter().map(|p| p.as_ref().to_string()));
}

fn cannot_write(path: &Path, error: std::io::Error) -> Error {
    Error::new(format!(
        "velto-build: cannot write {}: {error}",
        path.display()
    ))
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn options_reach_the_generator_as_its_items() {
        let mut config = Config::new();
        assert_eq!(config.generator_options(), Ok(String::new()));
        config
            .btree_map([".", ".a.B"])
            .bytes(vec![String::from(".a.C.data")])
            .include_file("protos.rs")
            .unknown_fields(true);
        assert_eq!(
            config.generator_options(),
            Ok(
                "btree_map=.,btree_map=.a.B,bytes=.a.C.data,include_file=protos.rs,unknown_fields"
                    .to_string()
            )
        );
        config.unknown_fields(false);
        assert!(!config
            .generator_options()
            .unwrap()
            .contains("unknown_fields"));
        let error = Config::new()
            .bytes([".a,.b"])
            .generator_options()
            .unwrap_err();
        assert_eq!(
            error.message(),
            "velto-build: the bytes option `.a,.b` holds a comma, which no Protocol Buffers name or file name here may"
        );
    }
}
