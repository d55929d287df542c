//! velto-types' checked-in generated code is what velto's generator writes today for the
//! well-known types, descriptor.proto and compiler/plugin.proto of the current Protocol Buffers
//! release, as the npm package google-proto-files (pinned in tests/googleapis/fetch.sh) holds
//! them. `velto-types/regenerate.sh` writes it anew (it sets `VELTO_TYPES_REGENERATE`).

use std::fs;
use std::path::{Path, PathBuf};

/// The folder that holds `google/protobuf/*.proto`: `VELTO_PROTO_INCLUDE`, else the copy that
/// tests/googleapis/fetch.sh installs into build/googleapis/.
fn proto_include() -> PathBuf {
    if let Some(dir) = std::env::var_os("VELTO_PROTO_INCLUDE") {
        return PathBuf::from(dir);
    }
    let fetched = Path::new(env!("CARGO_MANIFEST_DIR"))
        .join("../build/googleapis/npm/node_modules/google-proto-files");
    assert!(
        fetched.join("google/protobuf/any.proto").is_file(),
        "the schemas of the well-known types are missing: run tests/googleapis/fetch.sh (or set VELTO_PROTO_INCLUDE)"
    );
    fetched
}

const WELL_KNOWN: [&str; 10] = [
    "any",
    "api",
    "duration",
    "empty",
    "field_mask",
    "source_context",
    "struct",
    "timestamp",
    "type",
    "wrappers",
];

/// One generation: its `.proto` files and, for each package file it writes, the checked-in
/// file under `src/generated/` that must equal it.
struct Part {
    protos: Vec<String>,
    files: [(&'static str, &'static str); 2],
    /// Descriptors keep the fields they do not know: the custom options that extensions
    /// add to every `*Options` message, and whatever a later release adds.
    unknown_fields: bool,
}

fn parts() -> [Part; 2] {
    [
        Part {
            protos: WELL_KNOWN
                .iter()
                .map(|name| format!("google/protobuf/{name}.proto"))
                .collect(),
            files: [("google.protobuf.rs", "well_known.rs"), ("", "")],
            unknown_fields: false,
        },
        Part {
            protos: vec![
                "google/protobuf/descriptor.proto".into(),
                "google/protobuf/compiler/plugin.proto".into(),
            ],
            files: [
                ("google.protobuf.rs", "descriptor.rs"),
                ("google.protobuf.compiler.rs", "compiler.rs"),
            ],
            unknown_fields: true,
        },
    ]
}

/// The time types are plain values: copied, compared, ordered and hashed.
const TIME_DERIVES: &str = "#[derive(Copy, Eq, Hash, PartialOrd, Ord)]";

/// The types whose JSON form is not the object of their fields, which velto-types writes by
/// hand (`Empty` too, which an `Any` holds in the fields form without a registry).
const CUSTOM_JSON: [&str; 17] = [
    "Any",
    "Duration",
    "Empty",
    "FieldMask",
    "Struct",
    "Value",
    "ListValue",
    "Timestamp",
    "DoubleValue",
    "FloatValue",
    "Int64Value",
    "UInt64Value",
    "Int32Value",
    "UInt32Value",
    "BoolValue",
    "StringValue",
    "BytesValue",
];

fn generate(part: &Part, out: &Path) {
    let include = proto_include();
    let protos: Vec<PathBuf> = part.protos.iter().map(|p| include.join(p)).collect();
    let mut config = velto_build::Config::new();
    config
        .compile_well_known_types(true)
        .enable_type_names(true)
        .btree_map(["."])
        .unknown_fields(part.unknown_fields)
        .message_attribute(".google.protobuf.Timestamp", TIME_DERIVES)
        .message_attribute(".google.protobuf.Duration", TIME_DERIVES);
    for name in CUSTOM_JSON {
        config.message_attribute(format!(".google.protobuf.{name}"), "#[velto(custom_json)]");
    }
    config
        .enum_attribute(".google.protobuf.NullValue", "#[velto(custom_json)]")
        .out_dir(out)
        .compile_protos(&protos, &[include])
        .expect("the generator runs");
}

#[test]
fn the_checked_in_code_is_what_the_generator_writes() {
    let generated = Path::new(env!("CARGO_MANIFEST_DIR")).join("../velto-types/src/generated");
    let regenerate = std::env::var_os("VELTO_TYPES_REGENERATE").is_some();
    for (n, part) in parts().iter().enumerate() {
        let out = std::env::temp_dir().join(format!("velto-types-{}-{n}", std::process::id()));
        generate(part, &out);
        for (written, checked_in) in part.files.iter().filter(|(w, _)| !w.is_empty()) {
            let fresh = fs::read_to_string(out.join(written)).expect("a generated file");
            let path = generated.join(checked_in);
            if regenerate {
                fs::write(&path, &fresh).expect("the checked-in file is written");
            } else {
                let old = fs::read_to_string(&path).unwrap_or_default();
                assert!(
                    old == fresh,
                    "velto-types/src/generated/{checked_in} differs from what the generator writes: run velto-types/regenerate.sh"
                );
            }
        }
        let _ = fs::remove_dir_all(&out);
    }
}
