//! Every derive of the C++ fuzzer's seeds (`tests/fuzz/corpus/`) through the real compiler's
//! parser: the fuzzer sees only that the core answers code or a panic text, not whether the
//! code parses, so an expansion that the compiler would reject as "proc-macro derive produced
//! unparsable tokens" is caught here.
//!
//! Each seed goes to the core twice: whole, to each of the three derives, as the fuzzer hands
//! it; and item by item, as the compiler hands each derived item to its derive. Every answer
//! that is code is given to `rustc` inside a macro that parses its input as items and then
//! drops them, so that the names the code refers to need not exist.

use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

use velto_core::{expand, expand_file, Derive, Selection};

/// The macro through which `rustc` parses each expansion as items, and nothing more.
const PARSER: &str = "macro_rules! parses { ($($item:item)*) => {}; }\n";

fn seeds() -> Vec<PathBuf> {
    let corpus = Path::new(env!("CARGO_MANIFEST_DIR")).join("../fuzz/corpus");
    let mut seeds: Vec<PathBuf> = fs::read_dir(&corpus)
        .expect("the fuzz corpus")
        .map(|entry| entry.expect("a corpus entry").path())
        .collect();
    seeds.sort();
    seeds
}

/// The code of every expansion of `seed` that succeeds, each with a comment that names it.
fn expansions(seed: &Path) -> Vec<String> {
    let source = fs::read(seed).expect("a readable seed");
    let name = seed.display();
    let mut found = Vec::new();
    let whole = String::from_utf8_lossy(&source);
    for derive in [Derive::Message, Derive::Enumeration, Derive::Oneof] {
        if let Ok(code) = expand(derive, &whole) {
            found.push(format!("// {name}, whole, {derive:?}\n{code}"));
        }
    }
    let printout = expand_file(Selection::Items, &name.to_string(), &source).expect("answered");
    if !printout.out.is_empty() {
        found.push(format!("// {name}, item by item\n{}", printout.out));
    }
    found
}

#[test]
fn every_expansion_of_the_corpus_parses() {
    let mut crate_source = String::from(PARSER);
    let mut count = 0;
    for seed in seeds() {
        for code in expansions(&seed) {
            crate_source += &format!("parses! {{\n{code}\n}}\n");
            count += 1;
        }
    }
    // Whole seeds of each derive's item, and the items of every seed that has derived items.
    assert!(count >= 6, "too few expansions to check: {count}");

    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("fuzz-corpus");
    fs::create_dir_all(&dir).unwrap();
    let file = dir.join("expansions.rs");
    fs::write(&file, &crate_source).unwrap();
    let rustc = std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
    let output = Command::new(rustc)
        .args([
            "--edition",
            "2021",
            "--crate-type",
            "lib",
            "--emit",
            "metadata",
        ])
        .arg("--out-dir")
        .arg(&dir)
        .arg(&file)
        .output()
        .expect("rustc runs");
    assert!(
        output.status.success(),
        "an expansion does not parse ({}):\n{}",
        file.display(),
        String::from_utf8_lossy(&output.stderr)
    );
}
