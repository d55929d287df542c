//! Items that the derives reject, built by the real compiler: each case is one binary of the
//! fixture crate `compile-fail/`, and its build must fail with the derive's exact text.
//!
//! rustc 1.95 reports a panicking derive as
//!
//! ```text
//! error: proc-macro derive panicked
//!  --> src/bin/NAME.rs:1:10
//!   |
//! 1 | #[derive(velto::Message)]
//!   |          ^^^^^^^^^^^^^^
//!   |
//!   = help: message: FIRST LINE OF THE PANIC TEXT
//!           EVERY FURTHER LINE, EMPTY ONES TOO, AFTER TEN SPACES
//! ```

use std::path::Path;
use std::process::Command;

/// Binary name and the exact panic text of the derive on its line 1.
const DERIVE_PANICS: &[(&str, &str)] = &[
    (
        "field_without_type",
        "called `Result::unwrap()` on an `Err` value: invalid message field Point.x\n\
         \n\
         Caused by:\n    no type attribute",
    ),
    (
        "tuple_field_without_type",
        "called `Result::unwrap()` on an `Err` value: invalid message field Pair.0\n\
         \n\
         Caused by:\n    no type attribute",
    ),
    (
        "message_on_enum",
        "called `Result::unwrap()` on an `Err` value: Message can not be derived for an enum",
    ),
    (
        "empty_enumeration",
        "Enumeration must have at least one variant",
    ),
    (
        "enumeration_without_discriminant",
        "called `Result::unwrap()` on an `Err` value: Enumeration variants must have a discriminant",
    ),
    (
        "scalar_unknown_attribute",
        "called `Result::unwrap()` on an `Err` value: invalid message field Reading.depth\n\
         \n\
         Caused by:\n    unknown attribute(s): #[velto(units = \"mm\", repeeted)]",
    ),
    (
        "scalar_packed_string",
        "called `Result::unwrap()` on an `Err` value: invalid message field Names.names\n\
         \n\
         Caused by:\n    packed attribute may only be applied to numeric types",
    ),
    (
        "scalar_repeated_default",
        "called `Result::unwrap()` on an `Err` value: invalid message field Samples.0\n\
         \n\
         Caused by:\n    repeated fields may not have a default value",
    ),
    (
        "oneof_variant_two_fields",
        "called `Result::unwrap()` on an `Err` value: Oneof enum variants must have a single field",
    ),
];

/// The generated `from_i32` is deprecated with the derive's note.
const DEPRECATED_FROM_I32: &[&str] = &[
    "error: use of deprecated associated function `Light::from_i32`: \
     Use the TryFrom<i32> implementation instead",
    " --> src/bin/deprecated_from_i32.rs:9:29",
];

/// The blocks of consecutive lines with which rustc reports that the derive on line 1 of `bin`
/// panicked with `text`.
fn derive_panic_report(bin: &str, text: &str) -> Vec<Vec<String>> {
    let header = vec![
        "error: proc-macro derive panicked".to_string(),
        format!(" --> src/bin/{bin}.rs:1:10"),
    ];
    let help = text
        .split('\n')
        .enumerate()
        .map(|(i, line)| match i {
            0 => format!("  = help: message: {line}"),
            _ => format!("          {line}"),
        })
        .collect();
    vec![header, help]
}

/// Builds the fixture's binary `bin`: whether the build succeeded, and its stderr.
fn build(bin: &str) -> (bool, String) {
    let manifest_dir = Path::new(env!("CARGO_MANIFEST_DIR"));
    let fixture = manifest_dir.join("compile-fail");
    // Shared by every build, so that the fixture's dependencies are compiled once.
    let target_dir = manifest_dir.join("../../target/compile-fail");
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

/// The first block that is not among the lines of `stderr` as consecutive whole lines.
fn missing_block<'a>(stderr: &str, blocks: &'a [Vec<String>]) -> Option<&'a [String]> {
    let lines: Vec<&str> = stderr.lines().collect();
    blocks
        .iter()
        .find(|block| {
            !lines
                .windows(block.len())
                .any(|window| window == block.as_slice())
        })
        .map(Vec::as_slice)
}

#[test]
fn rejected_items_fail_with_the_exact_text() {
    let mut cases: Vec<(&str, Vec<Vec<String>>)> = DERIVE_PANICS
        .iter()
        .map(|&(bin, text)| (bin, derive_panic_report(bin, text)))
        .collect();
    let deprecated = DEPRECATED_FROM_I32.iter().map(|line| line.to_string());
    cases.push(("deprecated_from_i32", vec![deprecated.collect()]));

    let mut failures = Vec::new();
    // One build after the other: the first compiles the derive, the others reuse it.
    for (bin, blocks) in &cases {
        let (succeeded, stderr) = build(bin);
        let missing = missing_block(&stderr, blocks);
        if succeeded || missing.is_some() {
            failures.push(format!(
                "--- {bin}: expected the lines\n{}\n--- in the stderr of a build that {}\n{stderr}",
                missing.unwrap_or_default().join("\n"),
                if succeeded { "succeeded" } else { "failed" },
            ));
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}
