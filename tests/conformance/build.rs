//! Generates `TestAllTypesProto2` and `TestAllTypesProto3` from the conformance runner's test
//! schemas, which `build-runner.sh` keeps beside the runner, and the well-known types they
//! import from libprotobuf-dev's `/usr/include`. Every message keeps its unknown fields, which
//! the runner expects re-emitted, and every map is a `BTreeMap`, so that an encoding is the same
//! on every run (which the fuzz target of decoding compares).
//!
//! The schemas' folder is `VELTO_CONFORMANCE_DIR` when it is set, else the runner's cache
//! folder for the installed libprotobuf-dev:
//! `${VELTO_CACHE_DIR:-$HOME/.cache/velto}/conformance/<source package version>/`.

use std::env;
use std::path::PathBuf;
use std::process::Command;

const SCHEMAS: [&str; 2] = ["test_messages_proto2.proto", "test_messages_proto3.proto"];

fn main() -> Result<(), String> {
    println!("cargo:rerun-if-env-changed=VELTO_CONFORMANCE_DIR");
    println!("cargo:rerun-if-env-changed=VELTO_CACHE_DIR");
    let dir = schema_dir()?;
    if let Some(missing) = SCHEMAS.iter().find(|name| !dir.join(name).is_file()) {
        return Err(format!(
            "{} is missing: run tests/conformance/build-runner.sh first, which builds the \
             conformance runner and keeps its schemas there (or set VELTO_CONFORMANCE_DIR)",
            dir.join(missing).display()
        ));
    }
    let protos: Vec<PathBuf> = SCHEMAS.iter().map(|name| dir.join(name)).collect();
    velto_build::Config::new()
        .include_file("protos.rs")
        .btree_map(["."])
        .unknown_fields(true)
        .compile_well_known_types(true)
        .compile_protos(&protos, &[dir, PathBuf::from("/usr/include")])
        .map_err(|error| error.to_string())
}

fn schema_dir() -> Result<PathBuf, String> {
    if let Some(dir) = env::var_os("VELTO_CONFORMANCE_DIR") {
        return Ok(PathBuf::from(dir));
    }
    let cache = match env::var_os("VELTO_CACHE_DIR") {
        Some(dir) => PathBuf::from(dir),
        None => {
            let home = env::var_os("HOME").ok_or("neither VELTO_CACHE_DIR nor HOME is set")?;
            PathBuf::from(home).join(".cache/velto")
        }
    };
    Ok(cache.join("conformance").join(source_version()?))
}

/// The version of the source package of the installed libprotobuf-dev, which keys the cache.
fn source_version() -> Result<String, String> {
    let output = Command::new("dpkg-query")
        .args(["-W", "-f=${source:Version}", "libprotobuf-dev"])
        .output()
        .map_err(|error| format!("cannot run dpkg-query: {error}"))?;
    let version = String::from_utf8_lossy(&output.stdout).trim().to_owned();
    if !output.status.success() || version.is_empty() {
        return Err(
            "libprotobuf-dev is not installed: run tests/conformance/build-runner.sh, \
                    or set VELTO_CONFORMANCE_DIR to the folder of the test schemas"
                .to_owned(),
        );
    }
    Ok(version)
}
