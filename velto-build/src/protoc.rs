//! Running a `protoc`, the Protocol Buffers compiler, that the user names, to turn `.proto` files
//! into the descriptor set that the generator reads instead of the built-in compiler.

use std::ffi::OsString;
use std::path::{Path, PathBuf};
use std::process::Command;

use crate::error::Error;

/// The advice that ends every error about a protoc that cannot run.
const ADVICE: &str =
    "install it (on Debian and Ubuntu: `apt-get install protobuf-compiler`), point Config::protoc or PROTOC at the protoc binary, or name neither to use the built-in compiler";

/// Where the protoc to run was named.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub(crate) enum Origin {
    Config,
    Environment,
}

/// The protoc that velto-build runs.
#[derive(Clone, Debug, PartialEq, Eq)]
pub(crate) struct Protoc {
    program: PathBuf,
    origin: Origin,
}

impl Protoc {
    /// The protoc that the configuration names, else the one the `PROTOC` environment variable
    /// (`environment`) names; none when neither names one and the built-in compiler serves.
    pub(crate) fn requested(
        configured: Option<&Path>,
        environment: Option<OsString>,
    ) -> Option<Protoc> {
        match (configured, environment) {
            (Some(program), _) => Some(Protoc {
                program: program.to_path_buf(),
                origin: Origin::Config,
            }),
            (None, Some(program)) if !program.is_empty() => Some(Protoc {
                program: program.into(),
                origin: Origin::Environment,
            }),
            _ => None,
        }
    }

    /// Writes the descriptor set of `protos` and everything they import, comments included,
    /// to `set`; `includes` are protoc's import folders.
    pub(crate) fn write_descriptor_set(
        &self,
        protos: &[&Path],
        includes: &[&Path],
        set: &Path,
    ) -> Result<(), Error> {
        let mut command = Command::new(&self.program);
        command
            .arg("--include_imports")
            .arg("--include_source_info");
        command.arg(prefixed("--descriptor_set_out=", set));
        for include in includes {
            command.arg(prefixed("-I", include));
        }
        command.args(protos);
        let output = command.output().map_err(|error| self.cannot_run(error))?;
        if output.status.success() {
            return Ok(());
        }
        let message = String::from_utf8_lossy(&output.stderr);
        let message = message.trim_end();
        let mut text = format!("velto-build: protoc failed ({})", output.status);
        if !message.is_empty() {
            text.push_str(":\n");
            text.push_str(message);
        }
        Err(Error::new(text))
    }

    fn cannot_run(&self, error: std::io::Error) -> Error {
        let origin = match self.origin {
            Origin::Config => "named by Config::protoc",
            Origin::Environment => "named by PROTOC",
        };
        Error::new(format!(
            "velto-build: cannot run protoc `{}` ({origin}): {error}; {ADVICE}",
            self.program.display()
        ))
    }
}

/// `flag` followed by `path`, as one argument.
fn prefixed(flag: &str, path: &Path) -> OsString {
    let mut argument = OsString::from(flag);
    argument.push(path);
    argument
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn the_configured_protoc_comes_first_then_protoc_then_none() {
        let configured = Path::new("/opt/protoc");
        let cases = [
            (
                Some(configured),
                Some("/env/protoc"),
                Some(("/opt/protoc", Origin::Config)),
            ),
            (
                None,
                Some("/env/protoc"),
                Some(("/env/protoc", Origin::Environment)),
            ),
            (None, Some(""), None),
            (None, None, None),
        ];
        for (configured, environment, expected) in cases {
            let protoc = Protoc::requested(configured, environment.map(OsString::from));
            let expected = expected.map(|(program, origin)| Protoc {
                program: program.into(),
                origin,
            });
            assert_eq!(protoc, expected);
        }
    }

    #[test]
    fn a_protoc_that_cannot_run_is_an_error_naming_protoc_and_the_debian_package() {
        let missing = |origin| Protoc {
            program: "/nonexistent/velto/protoc".into(),
            origin,
        };
        let run = |protoc: Protoc| {
            protoc
                .write_descriptor_set(&[Path::new("a.proto")], &[], Path::new("set.bin"))
                .unwrap_err()
                .to_string()
        };
        assert_eq!(
            run(missing(Origin::Environment)),
            "velto-build: cannot run protoc `/nonexistent/velto/protoc` (named by PROTOC): \
             No such file or directory (os error 2); install it (on Debian and Ubuntu: \
             `apt-get install protobuf-compiler`), point Config::protoc or PROTOC at the protoc \
             binary, or name neither to use the built-in compiler"
        );
        assert!(run(missing(Origin::Config)).contains("(named by Config::protoc): "));
    }
}
