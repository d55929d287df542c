//! velto-build end to end, with its built-in .proto compiler: the files it writes, and its
//! errors.

use std::fs;
use std::path::{Path, PathBuf};

use velto_build::Config;

fn repository() -> PathBuf {
    Path::new(env!("CARGO_MANIFEST_DIR")).join("..")
}

/// A fresh scratch folder for one test, removed when dropped.
struct Scratch(PathBuf);

impl Scratch {
    fn new(name: &str) -> Self {
        let dir = std::env::temp_dir().join(format!("velto-build-{name}-{}", std::process::id()));
        let _ = fs::remove_dir_all(&dir);
        fs::create_dir_all(&dir).expect("scratch folder");
        Scratch(dir)
    }
}

impl Drop for Scratch {
    fn drop(&mut self) {
        let _ = fs::remove_dir_all(&self.0);
    }
}

/// The files of `dir` by name, with their contents.
fn files(dir: &Path) -> Vec<(String, String)> {
    let mut files: Vec<_> = fs::read_dir(dir)
        .expect("folder")
        .map(|entry| {
            let path = entry.expect("entry").path();
            let name = path.file_name().unwrap().to_string_lossy().into_owned();
            (name, fs::read_to_string(&path).expect("file"))
        })
        .collect();
    files.sort();
    files
}

#[test]
fn writes_the_same_files_as_the_protoc_plugin() {
    // The schemas and the cases of the generator's golden test (tests/codegen/schemas.sh).
    let codegen = repository().join("tests/codegen");
    for (folder, unknown_fields) in [("expected", false), ("expected_unknown_fields", true)] {
        let out = Scratch::new(folder);
        Config::new()
            .include_file("mod.rs")
            .btree_map([".velto.shapes.Drawing.palette"])
            .bytes([".velto.common.Leaf"])
            .unknown_fields(unknown_fields)
            .out_dir(&out.0)
            .compile_protos(
                &["velto/common.proto", "velto/shapes.proto", "origin.proto"],
                &[codegen.join("proto")],
            )
            .unwrap();
        let expected = files(&codegen.join(folder));
        assert_eq!(
            expected.iter().map(|(name, _)| name).collect::<Vec<_>>(),
            ["_.rs", "mod.rs", "velto.common.rs", "velto.shapes.rs"]
        );
        assert!(
            files(&out.0) == expected,
            "the files differ from tests/codegen/{folder}"
        );
    }
}

#[test]
fn a_proto_with_errors_is_reported_as_protoc_words_it_and_nothing_is_written() {
    let scratch = Scratch::new("syntax-error");
    fs::write(
        scratch.0.join("broken.proto"),
        "syntax = \"proto3\";\nmessage Broken {\n  int32 x = ;\n  Unknown y = 2;\n}\n",
    )
    .unwrap();
    let error = Config::new()
        .out_dir(scratch.0.join("out"))
        .compile_protos(&["broken.proto"], &[&scratch.0])
        .unwrap_err();
    assert_eq!(
        error.to_string(),
        "velto-build: broken.proto:3:13: Expected field number."
    );
    assert_eq!(fs::read_dir(scratch.0.join("out")).unwrap().count(), 0);
}

#[test]
fn a_descriptor_set_made_elsewhere_generates_the_same_files() {
    let codegen = repository().join("tests/codegen");
    let set = velto_core::compile_protos(
        &[
            Path::new("velto/common.proto"),
            Path::new("velto/shapes.proto"),
        ],
        &[&codegen.join("proto")],
    )
    .unwrap();
    let from_protos = Scratch::new("from-protos");
    let from_set = Scratch::new("from-set");
    let mut config = Config::new();
    config.include_file("mod.rs").out_dir(&from_protos.0);
    config
        .compile_protos(
            &["velto/common.proto", "velto/shapes.proto"],
            &[codegen.join("proto")],
        )
        .unwrap();
    config.out_dir(&from_set.0).compile_fds(&set).unwrap();
    assert!(!files(&from_set.0).is_empty());
    assert!(files(&from_set.0) == files(&from_protos.0));
    let error = config.compile_fds([0xff]).unwrap_err();
    assert!(
        error
            .to_string()
            .starts_with("velto-build: malformed descriptor set: "),
        "{error}"
    );
}

#[test]
fn outside_a_build_script_the_out_folder_must_be_chosen() {
    assert!(std::env::var_os("OUT_DIR").is_none());
    let error = velto_build::compile_protos(&["a.proto"], &["."]).unwrap_err();
    assert_eq!(
        error.to_string(),
        "velto-build: OUT_DIR is not set: run compile_protos from a build script, or choose a folder with Config::out_dir"
    );
}
