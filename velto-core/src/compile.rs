//! Compiling `.proto` files into a `FileDescriptorSet` with the core's own compiler: no protoc.

use std::path::Path;

use crate::ffi;

/// Compiles `protos` and everything they import, found under the folders `includes` (in
/// order; none means the current folder) or among the well-known types built into the core,
/// into the bytes of a `FileDescriptorSet`, as `protoc --include_imports --include_source_info
/// --descriptor_set_out` writes it. Each of `protos` must lie inside one of `includes`.
///
/// The error holds every error of every file, one `file:line:column: message` a line.
pub fn compile_protos(protos: &[&Path], includes: &[&Path]) -> Result<Vec<u8>, String> {
    let mut request = Vec::new();
    for include in includes {
        push_item(&mut request, b'I', include)?;
    }
    for proto in protos {
        push_item(&mut request, b'F', proto)?;
    }
    let answer = ffi::compile_protos(&request);
    let [text] = answer.texts;
    match (answer.status, text) {
        (ffi::STATUS_OK, Some(set)) => Ok(set),
        (ffi::STATUS_ERROR, Some(message)) => Err(String::from_utf8_lossy(&message).into_owned()),
        (status, text) => Err(ffi::failure(status, text.as_deref())),
    }
}

/// Appends one item of the request: its kind, its length in 8 bytes little-endian, the path.
fn push_item(request: &mut Vec<u8>, kind: u8, path: &Path) -> Result<(), String> {
    let Some(text) = path.to_str() else {
        return Err(format!(
            "velto: the path {} is not UTF-8, which the .proto compiler needs",
            path.display()
        ));
    };
    request.push(kind);
    request.extend_from_slice(&(text.len() as u64).to_le_bytes());
    request.extend_from_slice(text.as_bytes());
    Ok(())
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn compiles_a_file_that_imports_a_well_known_type_or_reports_every_error() {
        let dir = std::env::temp_dir().join(format!("velto-compile-{}", std::process::id()));
        std::fs::create_dir_all(&dir).unwrap();
        std::fs::write(
            dir.join("shop.proto"),
            "syntax = \"proto3\";\npackage shop;\nimport \"google/protobuf/timestamp.proto\";\n\
             message Order { google.protobuf.Timestamp at = 1; }\n",
        )
        .unwrap();
        std::fs::write(
            dir.join("broken.proto"),
            "syntax = \"proto3\";\nmessage A { Missing a = 1; int32 b = 1; }\n",
        )
        .unwrap();
        let set = compile_protos(&[&dir.join("shop.proto")], &[&dir]).unwrap();
        let text = String::from_utf8_lossy(&set);
        assert!(text.contains("google/protobuf/timestamp.proto"), "{text}");
        assert!(text.contains(".google.protobuf.Timestamp"), "{text}");
        let error = compile_protos(&[&dir.join("broken.proto")], &[&dir]).unwrap_err();
        assert_eq!(
            error,
            "broken.proto:2:13: \"Missing\" is not defined.\n\
             broken.proto:2:38: Field number 1 has already been used in \"A\" by field \"a\". Next available field number is 2.\n"
        );
        std::fs::remove_dir_all(&dir).unwrap();
    }
}
