//! The Rust-built velto-expand prints exactly the golden expansions of `tests/expand/`, the
//! files that the CMake-built tool is checked against.

use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

fn golden_dir() -> PathBuf {
    Path::new(env!("CARGO_MANIFEST_DIR")).join("../tests/expand")
}

/// Every item file `NAME.rs` of the golden folder, with its `NAME.expanded.rs`.
fn cases() -> Vec<(PathBuf, PathBuf)> {
    let mut cases: Vec<_> = fs::read_dir(golden_dir())
        .expect("tests/expand")
        .map(|entry| entry.expect("directory entry").path())
        .filter(|path| {
            let name = path.file_name().unwrap().to_string_lossy();
            name.ends_with(".rs") && !name.ends_with(".expanded.rs")
        })
        .map(|item| (item.clone(), item.with_extension("expanded.rs")))
        .collect();
    cases.sort();
    cases
}

#[test]
fn prints_every_golden_expansion() {
    let cases = cases();
    assert!(
        cases.len() >= 5,
        "too few golden cases in {:?}",
        golden_dir()
    );
    for (item, expected) in cases {
        let run = Command::new(env!("CARGO_BIN_EXE_velto-expand"))
            .arg(&item)
            .output()
            .expect("velto-expand runs");
        let stderr = String::from_utf8_lossy(&run.stderr);
        assert!(run.status.success(), "{}: {stderr}", item.display());
        assert_eq!(stderr, "", "{}", item.display());
        let expected_text = fs::read_to_string(&expected).expect("the expected expansion");
        assert!(
            String::from_utf8_lossy(&run.stdout) == expected_text,
            "{}: the expansion differs from {}",
            item.display(),
            expected.display()
        );
    }
}
