//! Generating Rust from `.proto` files: a `FileDescriptorSet` in, one Rust source file per
//! Protocol Buffers package out.

use crate::ffi;

/// One file that the generator wrote.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct GeneratedFile {
    /// The file's name: the package with `.rs` (`google.protobuf.rs`; `_.rs` for files
    /// without a package), or the include file's name.
    pub name: String,
    /// The Rust source.
    pub content: String,
}

/// Generates the Rust source of every package in `descriptor_set`, the bytes of a
/// `FileDescriptorSet` as `protoc --include_imports --descriptor_set_out` writes it.
///
/// `options` holds the generator's options separated by commas (a backslash takes the
/// character after it literally): `btree_map=PATH` and `bytes=PATH` make the map and bytes
/// fields under the fully qualified Protocol Buffers name PATH (`.pkg.Message.field`, `.pkg`,
/// or `.` for all) `BTreeMap` and `Bytes`; `include_file=NAME` adds the file NAME, which nests
/// every package as `pub mod` modules; the bare `unknown_fields` gives every message a field
/// that keeps its unknown fields; `extern_path=PATH=RUST_PATH` names the types under PATH
/// instead of generating them; the bare `compile_well_known_types` generates `google.protobuf`
/// instead of naming `velto_types`; the bare `enable_type_names` implements
/// `velto_types::Name`; `type_attribute=PATH=ATTR`, `message_attribute`, `enum_attribute` and
/// `field_attribute` add attributes to generated items.
/// The error is the generator's message.
pub fn generate(descriptor_set: &[u8], options: &str) -> Result<Vec<GeneratedFile>, String> {
    let answer = ffi::generate(descriptor_set, options);
    let [text] = answer.texts;
    match (answer.status, text) {
        (ffi::STATUS_OK, Some(framed)) => unframe(&framed)
            .ok_or_else(|| "velto: the velto core answered malformed file frames".to_string()),
        (ffi::STATUS_ERROR, Some(message)) => Err(String::from_utf8_lossy(&message).into_owned()),
        (status, text) => Err(ffi::failure(status, text.as_deref())),
    }
}

/// Answers protoc's plugin protocol: the encoded `CodeGeneratorResponse` for the encoded
/// `CodeGeneratorRequest` `request`, whose parameter holds the options of [`generate`]. The
/// response holds one file per package of the files to generate, or the generator's error for
/// protoc to report; the error of this function says why the request cannot be read.
pub fn plugin_response(request: &[u8]) -> Result<Vec<u8>, String> {
    let answer = ffi::plugin_respond(request);
    let [text] = answer.texts;
    match (answer.status, text) {
        (ffi::STATUS_OK, Some(response)) => Ok(response),
        (ffi::STATUS_ERROR, Some(message)) => Err(String::from_utf8_lossy(&message).into_owned()),
        (status, text) => Err(ffi::failure(status, text.as_deref())),
    }
}

/// The files of the core's answer: each a name and a content, both after their length in 8
/// bytes, little-endian.
fn unframe(mut framed: &[u8]) -> Option<Vec<GeneratedFile>> {
    let mut files = Vec::new();
    while !framed.is_empty() {
        let name = take_frame(&mut framed)?;
        let content = take_frame(&mut framed)?;
        files.push(GeneratedFile {
            name: String::from_utf8(name.to_vec()).ok()?,
            content: String::from_utf8(content.to_vec()).ok()?,
        });
    }
    Some(files)
}

fn take_frame<'a>(framed: &mut &'a [u8]) -> Option<&'a [u8]> {
    if framed.len() < 8 {
        return None;
    }
    let (length, rest) = framed.split_at(8);
    let length = usize::try_from(u64::from_le_bytes(length.try_into().ok()?)).ok()?;
    if rest.len() < length {
        return None;
    }
    let (frame, rest) = rest.split_at(length);
    *framed = rest;
    Some(frame)
}

#[cfg(test)]
mod tests {
    use super::*;

    fn frame(parts: &[&[u8]]) -> Vec<u8> {
        let mut out = Vec::new();
        for part in parts {
            out.extend_from_slice(&(part.len() as u64).to_le_bytes());
            out.extend_from_slice(part);
        }
        out
    }

    #[test]
    fn frames_become_files_and_broken_frames_none() {
        let files = unframe(&frame(&[b"a.rs", b"pub struct A;", b"_.rs", b""])).unwrap();
        assert_eq!(
            files,
            [
                GeneratedFile {
                    name: "a.rs".into(),
                    content: "pub struct A;".into()
                },
                GeneratedFile {
                    name: "_.rs".into(),
                    content: String::new()
                },
            ]
        );
        assert_eq!(unframe(&[]), Some(Vec::new()));
        let whole = frame(&[b"a.rs", b"text"]);
        for cut in [3, 8, 11, whole.len() - 1] {
            assert_eq!(unframe(&whole[..cut]), None, "cut at {cut}");
        }
        assert_eq!(
            unframe(&frame(&[b"a.rs"])),
            None,
            "a name without its content"
        );
        assert_eq!(
            unframe(&frame(&[b"\xff", b""])),
            None,
            "a name that is not UTF-8"
        );
    }

    #[test]
    fn generates_the_files_of_a_descriptor_set_or_the_error() {
        assert_eq!(generate(&[], ""), Ok(Vec::new()));
        let error = generate(&[0xff], "").unwrap_err();
        assert!(error.starts_with("malformed descriptor set: "), "{error}");
        let error = generate(&[], "colour=red").unwrap_err();
        assert!(error.starts_with("invalid options: "), "{error}");
    }

    #[test]
    fn answers_plugin_requests_or_why_they_cannot_be_read() {
        // An empty request asks for nothing: the response only declares what the generator
        // supports: proto3 optional and editions (supported_features 3), editions 2023 (1000)
        // to 2024 (1001).
        assert_eq!(
            plugin_response(&[]),
            Ok(vec![0x10, 0x03, 0x18, 0xe8, 0x07, 0x20, 0xe9, 0x07])
        );
        let error = plugin_response(&[0x0a]).unwrap_err();
        assert!(error.starts_with("malformed request: "), "{error}");
    }
}
