//! velto-expand: prints what the velto derives generate, without a compiler. The same tool as
//! the CMake-built one, over the same core: finding the items and laying out the code are the
//! core's; this program reads the arguments and the file.
//!
//! ```text
//! velto-expand FILE                  every item of FILE that derives Message, Enumeration
//!                                    or Oneof, each expansion after a comment naming it
//! velto-expand --derive NAME [FILE]  the one item read from FILE or standard input
//! ```
//!
//! Generated code goes to standard output; a failed derive's panic text goes to standard error
//! and makes the exit status 1.

use std::ffi::OsString;
use std::io::{self, Read, Write};
use std::path::Path;
use std::process::ExitCode;

use velto_core::{Derive, Printout, Selection};

const USAGE: &str =
    "usage: velto-expand FILE\n       velto-expand --derive Message|Enumeration|Oneof [FILE]\n";

fn main() -> ExitCode {
    let args: Vec<OsString> = std::env::args_os().skip(1).collect();
    let flag = |arg: &OsString, text: &str| arg.to_str() == Some(text);
    let status = match args.as_slice() {
        [file] if !flag(file, "--derive") && !flag(file, "--help") => expand_items(file),
        [derive_flag, name, file @ ..] if flag(derive_flag, "--derive") && file.len() <= 1 => {
            expand_one(name, file.first())
        }
        [_] => print_usage(&mut io::stdout(), 0),
        _ => print_usage(&mut io::stderr(), 2),
    };
    ExitCode::from(status)
}

fn print_usage(stream: &mut dyn Write, status: u8) -> u8 {
    // A closed stream leaves nothing to report to.
    let _ = stream.write_all(USAGE.as_bytes());
    status
}

fn expand_items(path: &OsString) -> u8 {
    let name = Path::new(path).display().to_string();
    match std::fs::read(path) {
        Ok(source) => print(velto_core::expand_file(Selection::Items, &name, &source)),
        Err(_) => cannot_read(&name),
    }
}

fn expand_one(derive_name: &OsString, path: Option<&OsString>) -> u8 {
    let Some(derive) = derive_named(derive_name) else {
        eprint!(
            "velto-expand: unknown derive `{}`\n{USAGE}",
            derive_name.to_string_lossy()
        );
        return 2;
    };
    let (name, source) = match path {
        Some(path) => (Path::new(path).display().to_string(), std::fs::read(path)),
        None => {
            let mut source = Vec::new();
            let read = io::stdin().read_to_end(&mut source).map(|_| source);
            ("stdin".to_string(), read)
        }
    };
    match source {
        Ok(source) => print(velto_core::expand_file(
            Selection::Item(derive),
            &name,
            &source,
        )),
        Err(_) => cannot_read(&name),
    }
}

fn derive_named(name: &OsString) -> Option<Derive> {
    match name.to_str()? {
        "Message" => Some(Derive::Message),
        "Enumeration" => Some(Derive::Enumeration),
        "Oneof" => Some(Derive::Oneof),
        _ => None,
    }
}

fn cannot_read(name: &str) -> u8 {
    eprintln!("velto-expand: cannot read {name}");
    2
}

/// Prints what the core laid out; answers the exit status.
fn print(printout: Result<Printout, String>) -> u8 {
    match printout {
        Ok(printout) => {
            // As for the usage: a closed stream leaves nothing to report to.
            let _ = io::stdout().write_all(printout.out.as_bytes());
            let _ = io::stderr().write_all(printout.err.as_bytes());
            if printout.ok {
                0
            } else {
                1
            }
        }
        Err(message) => {
            eprintln!("velto-expand: {message}");
            1
        }
    }
}
