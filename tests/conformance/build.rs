//! Generates the test messages of the conformance suite (`TestAllTypesProto2`,
//! `TestAllTypesProto3`, `TestAllTypesEdition2023` and the editions forms of the first two)
//! from the schemas of the conformance runner v33.2, which `v33/fetch-runner.sh` keeps beside
//! that runner. The well-known types they import are velto-types', with their JSON forms;
//! every message has its type name and every package its `register_types`, through which the
//! JSON of an `Any` finds the message it holds. Every message keeps its unknown fields, which the runner expects re-emitted, and every map is a
//! `BTreeMap`, so that an encoding is the same on every run (which the fuzz target of decoding
//! compares).
//!
//! The schemas' folder (holding `google/protobuf/test_messages_*.proto`) is
//! `VELTO_CONFORMANCE_PROTOS` when it is set, else the runner's cache folder:
//! `${VELTO_CACHE_DIR:-$HOME/.cache/velto}/conformance/npm-33.2.0/protos/`.

use std::env;
use std::path::PathBuf;

const SCHEMAS: [&str; 5] = [
    "google/protobuf/test_messages_proto2.proto",
    "google/protobuf/test_messages_proto3.proto",
    "google/protobuf/test_messages_edition2023.proto",
    "google/protobuf/test_messages_proto2_editions.proto",
    "google/protobuf/test_messages_proto3_editions.proto",
];

fn main() -> Result<(), String> {
    println!("cargo:rerun-if-env-changed=VELTO_CONFORMANCE_PROTOS");
    println!("cargo:rerun-if-env-changed=VELTO_CACHE_DIR");
    let dir = schema_dir()?;
    if let Some(missing) = SCHEMAS.iter().find(|name| !dir.join(name).is_file()) {
        return Err(format!(
            "{} is missing: run tests/conformance/v33/fetch-runner.sh first, which fetches the \
             conformance runner and keeps its schemas there (or set VELTO_CONFORMANCE_PROTOS)",
            dir.join(missing).display()
        ));
    }
    let protos: Vec<PathBuf> = SCHEMAS.iter().map(|name| dir.join(name)).collect();
    velto_build::Config::new()
        .include_file("protos.rs")
        .btree_map(["."])
        .unknown_fields(true)
        .enable_type_names(true)
        .compile_protos(&protos, &[dir])
        .map_err(|error| error.to_string())
}

fn schema_dir() -> Result<PathBuf, String> {
    if let Some(dir) = env::var_os("VELTO_CONFORMANCE_PROTOS") {
        return Ok(PathBuf::from(dir));
    }
    let cache = match env::var_os("VELTO_CACHE_DIR") {
        Some(dir) => PathBuf::from(dir),
        None => {
            let home = env::var_os("HOME").ok_or("neither VELTO_CACHE_DIR nor HOME is set")?;
            PathBuf::from(home).join(".cache/velto")
        }
    };
    Ok(cache.join("conformance/npm-33.2.0/protos"))
}
