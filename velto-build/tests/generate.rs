//! velto-build end to end, with the protoc on this machine: the files it writes, and its
//! errors.

use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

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
fn a_descriptor_set_given_directly_generates_what_its_protos_do() {
    let codegen = repository().join("tests/codegen");
    let scratch = Scratch::new("fds");
    let set_path = scratch.0.join("set.bin");
    let protoc = Command::new(std::env::var_os("PROTOC").unwrap_or_else(|| "protoc".into()))
        .arg(format!("-I{}", codegen.join("proto").display()))
        .args(["--include_imports", "--include_source_info"])
        .arg(format!("--descriptor_set_out={}", set_path.display()))
        .args(["velto/common.proto", "velto/shapes.proto", "origin.proto"])
        .status()
        .expect("protoc runs");
    assert!(protoc.success());
    let out = scratch.0.join("out");
    Config::new()
        .include_file("mod.rs")
        .btree_map([".velto.shapes.Drawing.palette"])
        .bytes([".velto.common.Leaf"])
        .out_dir(&out)
        .compile_fds(fs::read(&set_path).unwrap())
        .unwrap();
    assert!(files(&out) == files(&codegen.join("expected")));
    let error = Config::new().out_dir(&out).compile_fds([0xff]).unwrap_err();
    assert!(
        error
            .to_string()
            .starts_with("velto-build: malformed descriptor set: "),
        "{error}"
    );
}

#[test]
fn a_proto_with_a_syntax_error_passes_protocs_message_on() {
    let scratch = Scratch::new("syntax-error");
    fs::write(
        scratch.0.join("broken.proto"),
        "syntax = \"proto3\";\nmessage Broken {\n  int32 x = ;\n}\n",
    )
    .unwrap();
    let protoc = Command::new(std::env::var_os("PROTOC").unwrap_or_else(|| "protoc".into()))
        .arg(format!("-I{}", scratch.0.display()))
        .arg("--descriptor_set_out=/dev/null")
        .arg("broken.proto")
        .output()
        .expect("protoc runs");
    let protocs_message = String::from_utf8_lossy(&protoc.stderr)
        .trim_end()
        .to_string();
    assert!(
        protocs_message.starts_with("broken.proto:3:"),
        "{protocs_message}"
    );

    let error = Config::new()
        .out_dir(scratch.0.join("out"))
        .compile_protos(&["broken.proto"], &[&scratch.0])
        .unwrap_err();
    assert_eq!(
        error.to_string(),
        format!("velto-build: protoc failed (exit status: 1):\n{protocs_message}")
    );
    assert_eq!(
        fs::read_dir(scratch.0.join("out")).unwrap().count(),
        0,
        "the descriptor set is left behind"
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
