//! The testee of the Protocol Buffers conformance runner.
//!
//! The runner starts this program and talks to it over standard input and output: each
//! `conformance.ConformanceRequest` and each `conformance.ConformanceResponse` is framed by
//! its length as four little-endian bytes. The program answers every request in turn and
//! exits when its input ends. Arguments (the runner passes the program's own path) are
//! ignored.

mod dispatch;
mod format;
mod framing;
mod messages;
mod protocol;
mod test_messages;

use std::io::{self, BufWriter};
use std::process::ExitCode;

fn main() -> ExitCode {
    let mut input = io::stdin().lock();
    let mut output = BufWriter::new(io::stdout().lock());
    match framing::serve(&mut input, &mut output, dispatch::answer) {
        Ok(()) => ExitCode::SUCCESS,
        Err(error) => {
            eprintln!("velto-conformance: {error}");
            ExitCode::FAILURE
        }
    }
}
