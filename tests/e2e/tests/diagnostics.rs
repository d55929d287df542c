//! The derives' errors with the feature `diagnostics`, as the real compiler reports them: each
//! binary of the fixture crate `diagnostics/` holds a group of mistakes, and its build's stderr
//! must be exactly the file `diagnostics/expected/NAME.stderr`, which shows every error at the
//! attribute, word, type or name it is about.
//!
//! After a deliberate change of the messages, `VELTO_BLESS=1 cargo test -p velto-e2e-tests --test
//! diagnostics` rewrites the expected files; review their diff like code.

#[path = "support/fixture.rs"]
mod fixture;

/// The fixture's binaries.
const CASES: &[&str] = &[
    "unknown_words",
    "every_field",
    "kinds",
    "field_types",
    "items",
    "enumerations",
    "from_a_macro",
];

#[test]
fn every_error_is_reported_at_its_place() {
    let bless = std::env::var_os("VELTO_BLESS").is_some();
    let mut failures = Vec::new();
    // One build after the other: the first compiles the derive, the others reuse it.
    for bin in CASES {
        let (succeeded, stderr) = fixture::build("diagnostics", bin);
        let expected_file = fixture::fixture("diagnostics")
            .join("expected")
            .join(format!("{bin}.stderr"));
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
