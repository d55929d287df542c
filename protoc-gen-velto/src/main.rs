//! protoc-gen-velto: the protoc plugin over the velto generator, the same program as the one
//! that CMake builds from `tools/protoc-gen-velto/main.cc`. `cargo install --path protoc-gen-velto`
//! puts it on `PATH`, where protoc finds it for `--velto_out`.
//!
//! ```text
//! protoc --velto_out=DIR [--velto_opt=OPTIONS] a.proto
//!     reads a CodeGeneratorRequest on standard input and writes a CodeGeneratorResponse to
//!     standard output: one `.rs` file per package of the requested files, or the generator's
//!     error, which protoc reports.
//! protoc-gen-velto --descriptor-set FILE --out DIR [--options OPTIONS]
//!     generates every package of a FileDescriptorSet (`protoc --include_imports
//!     --descriptor_set_out=FILE`) and writes the files into DIR.
//! ```
//!
//! A request or descriptor set that cannot be read, a file that cannot be written, or a failed
//! generation in the second form makes the exit status 1; wrong arguments make it 2.

use std::ffi::OsString;
use std::io::{Read, Write};
use std::path::{Path, PathBuf};
use std::process::ExitCode;

const USAGE: &str = "usage: protoc-gen-velto   (run by protoc, with a request on standard input)
       protoc-gen-velto --descriptor-set FILE --out DIR [--options OPTIONS]";

/// The second form's arguments.
struct SetArguments {
    set: PathBuf,
    out: PathBuf,
    options: String,
}

fn parse_arguments(arguments: Vec<OsString>) -> Option<SetArguments> {
    let (mut set, mut out, mut options) = (None, None, String::new());
    let mut arguments = arguments.into_iter();
    while let Some(flag) = arguments.next() {
        let value = arguments.next()?;
        match flag.to_str()? {
            "--descriptor-set" => set = Some(PathBuf::from(value)),
            "--out" => out = Some(PathBuf::from(value)),
            "--options" => options = value.into_string().ok()?,
            _ => return None,
        }
    }
    Some(SetArguments {
        set: set?,
        out: out?,
        options,
    })
}

fn run_plugin() -> Result<(), String> {
    let mut request = Vec::new();
    std::io::stdin()
        .read_to_end(&mut request)
        .map_err(|e| format!("cannot read the request from standard input: {e}"))?;
    let response = velto_core::plugin_response(&request)?;
    let mut stdout = std::io::stdout().lock();
    stdout
        .write_all(&response)
        .and_then(|()| stdout.flush())
        .map_err(|e| format!("cannot write the response: {e}"))
}

fn run_on_set(arguments: &SetArguments) -> Result<(), String> {
    let set = std::fs::read(&arguments.set)
        .map_err(|e| format!("cannot read {}: {e}", arguments.set.display()))?;
    let files = velto_core::generate(&set, &arguments.options)?;
    std::fs::create_dir_all(&arguments.out)
        .map_err(|e| format!("cannot make {}: {e}", arguments.out.display()))?;
    for file in files {
        let path: &Path = &arguments.out.join(&file.name);
        std::fs::write(path, file.content)
            .map_err(|e| format!("cannot write {}: {e}", path.display()))?;
    }
    Ok(())
}

fn main() -> ExitCode {
    let arguments: Vec<OsString> = std::env::args_os().skip(1).collect();
    let outcome = if arguments.is_empty() {
        run_plugin()
    } else {
        match parse_arguments(arguments) {
            Some(arguments) => run_on_set(&arguments),
            None => {
                eprintln!("{USAGE}");
                return ExitCode::from(2);
            }
        }
    };
    match outcome {
        Ok(()) => ExitCode::SUCCESS,
        Err(message) => {
            eprintln!("protoc-gen-velto: {message}");
            ExitCode::FAILURE
        }
    }
}
