//! Where the descriptor set of the `.proto` files comes from: the .proto compiler built into
//! the velto core, unless the user names a protoc (`Config::protoc` or the `PROTOC` variable).

use std::ffi::OsString;
use std::fs;
use std::path::Path;

use crate::error::Error;
use crate::protoc::Protoc;

/// The descriptor set of `protos` and everything they import, comments included, found under
/// `includes`. `configured` and `environment` are the protoc that `Config::protoc` and
/// `PROTOC` name, if any; `scratch` is a folder for protoc's output file.
pub(crate) fn descriptor_set(
    protos: &[&Path],
    includes: &[&Path],
    configured: Option<&Path>,
    environment: Option<OsString>,
    scratch: &Path,
) -> Result<Vec<u8>, Error> {
    match Protoc::requested(configured, environment) {
        None => velto_core::compile_protos(protos, includes)
            .map_err(|errors| Error::new(format!("velto-build: {}", errors.trim_end()))),
        Some(protoc) => {
            let set_path = scratch.join(format!(".velto-descriptor-set-{}", std::process::id()));
            let set = protoc
                .write_descriptor_set(protos, includes, &set_path)
                .and_then(|()| {
                    fs::read(&set_path).map_err(|e| {
                        Error::new(format!(
                            "velto-build: cannot read {}: {e}",
                            set_path.display()
                        ))
                    })
                });
            // The set is protoc's scratch output; a leftover would only take room.
            let _ = fs::remove_file(&set_path);
            set
        }
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn the_built_in_compiler_answers_unless_a_protoc_is_named() {
        let scratch = std::env::temp_dir().join(format!("velto-build-sets-{}", std::process::id()));
        fs::create_dir_all(&scratch).unwrap();
        fs::write(
            scratch.join("a.proto"),
            "syntax = \"proto3\";\nmessage A { int32 x = ; }\n",
        )
        .unwrap();
        let protos = [Path::new("a.proto")];
        let includes = [scratch.as_path()];
        let built_in = descriptor_set(&protos, &includes, None, None, &scratch).unwrap_err();
        assert_eq!(
            built_in.to_string(),
            "velto-build: a.proto:2:23: Expected field number."
        );
        let missing = Path::new("/nonexistent/velto/protoc");
        for (configured, environment) in
            [(Some(missing), None), (None, Some(OsString::from(missing)))]
        {
            let error =
                descriptor_set(&protos, &includes, configured, environment, &scratch).unwrap_err();
            assert!(
                error
                    .to_string()
                    .starts_with("velto-build: cannot run protoc"),
                "{error}"
            );
        }
        fs::remove_dir_all(&scratch).unwrap();
    }
}
