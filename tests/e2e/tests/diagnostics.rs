//! The derives' errors with the feature `diagnostics`, as the real compiler reports them: each
//! binary of the fixture crate `diagnostics/` holds a group of mistakes, and its build's stderr
//! must be exactly the file `diagnostics/expected/NAME.stderr`, which shows every error at the
//! attribute, word, type or name it is about.
//!
//! After a deliberate change of the messages, `VELTO_BLESS=1 cargo test -p velto-e2e-tests --test
//! diagnostics` rewrites the expected files; review their diff like code.

use std::path::{Path, PathBuf};
use std::process::Command;

/// The fixture's binaries.
const CASES: &[&str] = &[
    "unknown_words",
    "every_field",
    "kinds",
    "field_types",
    "items",
    "enumerations",
];

fn fixture() -> PathBuf {
    Path::new(env!("CARGO_MANIFEST_DIR")).join("diagnostics")
}

/// Builds the fixture's binary `bin`: whether the build succeeded, and its stderr.
fn build(bin: &str) -> (bool, String) {
    let fixture = fixture();
    // Shared by every build, so that the fixture's dependencies are compiled once.
    let target_dir = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../target/diagnostics");
    let cargo = std::env::var_os("CARGO").unwrap_or_else(|| "cargo".into());
    let output = Command::new(cargo)
        .current_dir(&fixture)
        .args(["build", "--quiet", "--offline", "--bin", bin])
        .arg("--manifest-path")
        .arg(fixture.join("Cargo.toml"))
        .arg("--target-dir")
        .arg(target_dir)
        .env("CARGO_TERM_COLOR", "never")
        .env_remove("RUSTFLAGS")
        .output()
        .expect("cargo runs");
    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
    (output.status.success(), stderr)
}

#[test]
fn every_error_is_reported_at_its_place() {
    let bless = std::env::var_os("VELTO_BLESS").is_some();
    let mut failures = Vec::new();
    // One build after the other: the first compiles the derive, the others reuse it.
    for bin in CASES {
        let (succeeded, stderr) = build(bin);
        let expected_file = fixture().join("expected").join(format!("{bin}.stderr"));
        if bless {
            std::fs::write(&expected_file, &stderr).expect("the expected file is written");
            continue;
        }
        let expected = std::fs::read_to_string(&expected_file).unwrap_or_default();
        if succeeded || stderr != expected {
            failures.push(format!(
                "--- {bin}: the build {} with this stderr, not the one in {}:\n{stderr}",
                if succeeded { "succeeded" } else { "failed" },
                expected_file.display(),
            ));
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}
