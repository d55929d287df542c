//! Building a binary of a fixture crate beside this one, a crate that the derives reject on
//! purpose and that is therefore built on its own, outside the workspace.

use std::path::{Path, PathBuf};
use std::process::Command;

/// The fixture crate's folder `name`, beside this crate's manifest.
pub fn fixture(name: &str) -> PathBuf {
    Path::new(env!("CARGO_MANIFEST_DIR")).join(name)
}

/// Builds the binary `bin` of the fixture crate `name`: whether the build succeeded, and its
/// stderr.
pub fn build(name: &str, bin: &str) -> (bool, String) {
    let fixture = fixture(name);
    // One target folder per fixture, shared by its builds, so that its dependencies are
    // compiled once.
    let target_dir = Path::new(env!("CARGO_MANIFEST_DIR"))
        .join("../../target")
        .join(name);
    let cargo = std::env::var_os("CARGO").unwrap_or_else(|| "cargo".into());
    let output = Command::new(cargo)
        .current_dir(&fixture)
        .args(["build", "--quiet", "--offline", "--bin", bin])
        .arg("--manifest-path")
        .arg(fixture.join("Cargo.toml"))
        .arg("--target-dir")
        .arg(target_dir)
        .env("CARGO_TERM_COLOR", "never")
        .output()
        .expect("cargo runs");
    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
    (output.status.success(), stderr)
}
