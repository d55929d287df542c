//! Writes each golden case of `tests/expand` into `OUT_DIR` twice, for the crate to compile as
//! modules: `derived/NAME.rs`, the item file as it is, whose derives run; and `printed/NAME.rs`,
//! the item file without velto's derives and attributes followed by `NAME.expanded.rs`, the code
//! that velto-expand printed for it. Both see the crate's `support` types, and both end with
//! `complete/NAME.rs` where the case needs more to compile (the `Debug` that `skip_debug` leaves
//! to the user). `cases.rs` declares the modules. The items' `//!` lines are dropped: a file
//! that `include!` reads may hold no inner attribute.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};

/// The first line of every case's module.
const SUPPORT: &str = "#[allow(unused_imports)]\nuse crate::support::*;\n";

/// The derives whose code the expected files hold, as the item files name them.
const VELTO_DERIVES: &[&str] = &["velto::Message", "velto::Enumeration", "velto::Oneof"];

/// The cases that are not meant to compile, and why.
const NOT_COMPILED: &[(&str, &str)] = &[(
    "generics",
    "its items declare parameters that no field uses, which the compiler rejects; the case shows \
     how the implementation heads take them",
)];

fn main() {
    let manifest_dir =
        PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let cases_dir = manifest_dir.join("../expand");
    let completions = manifest_dir.join("complete");
    println!("cargo:rerun-if-changed={}", cases_dir.display());
    println!("cargo:rerun-if-changed={}", completions.display());
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    for folder in ["derived", "printed"] {
        fs::create_dir_all(out_dir.join(folder)).expect("create a folder in OUT_DIR");
    }
    let mut derived = String::new();
    let mut printed = String::new();
    for name in case_names(&cases_dir) {
        let items = without_inner_docs(&read(&cases_dir.join(format!("{name}.rs"))));
        let expanded = read(&cases_dir.join(format!("{name}.expanded.rs")));
        let completion = completions.join(format!("{name}.rs"));
        let completion = if completion.is_file() {
            read(&completion)
        } else {
            String::new()
        };
        let plain = without_velto_derives(&without_velto_attributes(&items));
        write(
            &out_dir.join(format!("derived/{name}.rs")),
            &format!("{SUPPORT}{items}\n{completion}"),
        );
        write(
            &out_dir.join(format!("printed/{name}.rs")),
            &format!("{SUPPORT}{plain}\n{expanded}\n{completion}"),
        );
        derived.push_str(&module(&name, "derived"));
        printed.push_str(&module(&name, "printed"));
    }
    let cases = format!(
        "/// The cases, their derives run by the compiler.\npub mod derived {{\n{derived}}}\n\
         /// The cases, their code as velto-expand printed it: code that a derive generates, which \
         the\n/// compiler's lints for code people write do not judge.\n\
         #[allow(warnings, clippy::all)]\npub mod printed {{\n{printed}}}\n"
    );
    write(&out_dir.join("cases.rs"), &cases);
}

/// The names of the item files `NAME.rs` in `dir`, sorted; a panic when one has no expected
/// file beside it.
fn case_names(dir: &Path) -> Vec<String> {
    let mut names = Vec::new();
    let entries =
        fs::read_dir(dir).unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()));
    for entry in entries {
        let file_name = entry.expect("directory entry").file_name();
        let file_name = file_name.to_string_lossy();
        let Some(name) = file_name.strip_suffix(".rs") else {
            continue;
        };
        if name.ends_with(".expanded") || is_not_compiled(name) {
            continue;
        }
        assert!(
            dir.join(format!("{name}.expanded.rs")).is_file(),
            "{name}.rs has no {name}.expanded.rs beside it"
        );
        names.push(name.to_string());
    }
    names.sort();
    assert!(!names.is_empty(), "no golden cases in {}", dir.display());
    names
}

fn is_not_compiled(name: &str) -> bool {
    for (case, _) in NOT_COMPILED {
        if *case == name {
            return true;
        }
    }
    false
}

/// The declaration of the module `name` of `folder`, which includes its file.
fn module(name: &str, folder: &str) -> String {
    format!("    pub mod {name} {{\n        include!(concat!(env!(\"OUT_DIR\"), \"/{folder}/{name}.rs\"));\n    }}\n")
}

fn without_inner_docs(text: &str) -> String {
    let mut kept = String::new();
    for line in text.lines() {
        if !line.trim_start().starts_with("//!") {
            kept.push_str(line);
            kept.push('\n');
        }
    }
    kept
}

/// `text` without its `#[velto...]` attributes, which only velto's derives accept.
fn without_velto_attributes(text: &str) -> String {
    let mut kept = String::new();
    let mut rest = text;
    while let Some(start) = rest.find("#[velto") {
        kept.push_str(&rest[..start]);
        rest = &rest[start + attribute_len(&rest[start..])..];
    }
    kept.push_str(rest);
    kept
}

/// The length of the attribute that `text` starts with, to its closing `]`, passing over the
/// brackets inside it and its string literals.
fn attribute_len(text: &str) -> usize {
    let bytes = text.as_bytes();
    let mut depth = 0;
    let mut i = 0;
    while i < bytes.len() {
        match bytes[i] {
            b'"' => i = string_end(bytes, i),
            b'[' => depth += 1,
            b']' => {
                depth -= 1;
                if depth == 0 {
                    return i + 1;
                }
            }
            _ => {}
        }
        i += 1;
    }
    panic!("an attribute is not closed: {text}");
}

/// The index of the quote that closes the string literal opened at `open`.
fn string_end(bytes: &[u8], open: usize) -> usize {
    let mut i = open + 1;
    while i < bytes.len() && bytes[i] != b'"' {
        i += if bytes[i] == b'\\' { 2 } else { 1 };
    }
    i
}

/// `text` with velto's derives taken out of its derive lists.
fn without_velto_derives(text: &str) -> String {
    let mut text = text.to_string();
    for derive in VELTO_DERIVES {
        text = text
            .replace(&format!(", {derive}"), "")
            .replace(&format!("{derive}, "), "")
            .replace(derive, "");
    }
    text
}

fn read(path: &Path) -> String {
    fs::read_to_string(path).unwrap_or_else(|e| panic!("cannot read {}: {e}", path.display()))
}

fn write(path: &Path, text: &str) {
    fs::write(path, text).unwrap_or_else(|e| panic!("cannot write {}: {e}", path.display()));
}
