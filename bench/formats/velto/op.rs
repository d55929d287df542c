//! The program shape of both velto crates of the format benchmark, the same as
//! `cpp/format_op.cc`:
//!
//!   PROGRAM OPERATION DATASET PASSES [OUT]
//!
//! The writing operation (`json_encode`, `text_print`) runs over the messages of a dataset of
//! binary payloads, the reading one (`json_decode`, `text_parse`) over a dataset whose payloads
//! are texts of the format. The program runs the operation over every payload PASSES times and
//! prints the thread's CPU time per pass in nanoseconds and a checksum (the bytes written, or
//! the messages' encoded sizes read). OUT, when given, receives what one more pass produced as
//! a dataset of the same message type: the texts written, or the binary encodings of the
//! messages read.

use std::process::ExitCode;

use velto::Message;

use crate::benchmarks::BenchmarkDataset;

/// One format's two operations on messages of type `M`.
pub struct Format<M> {
    /// The name of the writing operation.
    pub write_name: &'static str,
    /// The name of the reading operation.
    pub read_name: &'static str,
    /// Writes a message as text.
    pub write: fn(&M) -> Result<String, String>,
    /// Reads a text into a message, which holds whatever the previous pass left.
    pub read: fn(&mut M, &[u8]) -> Result<(), String>,
}

/// The command line of one run.
pub struct Args {
    operation: String,
    dataset: BenchmarkDataset,
    passes: u64,
    out: Option<String>,
}

/// Reads the command line and the dataset; `None` after printing what went wrong.
pub fn args() -> Option<Args> {
    let args: Vec<String> = std::env::args().collect();
    let (operation, path, passes, out) = match &args[..] {
        [_, operation, path, passes] => (operation, path, passes, None),
        [_, operation, path, passes, out] => (operation, path, passes, Some(out.clone())),
        _ => {
            eprintln!("usage: {} OPERATION DATASET PASSES [OUT]", args[0]);
            return None;
        }
    };
    let dataset = std::fs::read(path)
        .map_err(|error| error.to_string())
        .and_then(|bytes| BenchmarkDataset::decode(&bytes[..]).map_err(|e| e.to_string()));
    let Ok(passes) = passes.parse() else {
        eprintln!("{passes} is no number of passes");
        return None;
    };
    match dataset {
        Ok(dataset) => Some(Args {
            operation: operation.clone(),
            dataset,
            passes,
            out,
        }),
        Err(error) => {
            eprintln!("{path} is no readable dataset: {error}");
            None
        }
    }
}

impl Args {
    /// The name of the message type of the dataset's payloads.
    pub fn message_name(&self) -> &str {
        &self.dataset.message_name
    }
}

/// The thread's CPU time in seconds.
fn thread_seconds() -> f64 {
    let mut now = libc::timespec {
        tv_sec: 0,
        tv_nsec: 0,
    };
    // SAFETY: `now` is a valid, writable timespec for the duration of the call.
    let status = unsafe { libc::clock_gettime(libc::CLOCK_THREAD_CPUTIME_ID, &mut now) };
    assert_eq!(status, 0, "the thread's CPU clock");
    now.tv_sec as f64 + now.tv_nsec as f64 * 1e-9
}

/// One operation over every payload: its results (texts written, or the messages' encodings)
/// when `keep`, and the checksum it adds.
type Pass<'a> = Box<dyn FnMut(bool) -> Result<(usize, Vec<Vec<u8>>), String> + 'a>;

/// The pass of a writing operation over the dataset's messages.
fn write_pass<'a, M: Message + Default>(
    format: &'a Format<M>,
    payloads: &[Vec<u8>],
) -> Result<Pass<'a>, String> {
    let messages = payloads
        .iter()
        .map(|payload| M::decode(&payload[..]).map_err(|error| error.to_string()))
        .collect::<Result<Vec<M>, String>>()?;
    Ok(Box::new(move |keep| {
        let mut checksum = 0;
        let mut results = Vec::new();
        for message in &messages {
            let text = (format.write)(message)?;
            checksum += text.len();
            if keep {
                results.push(text.into_bytes());
            }
        }
        Ok((checksum, results))
    }))
}

/// The pass of a reading operation over the dataset's texts, each into a message kept from
/// pass to pass.
fn read_pass<'a, M: Message + Default>(format: &'a Format<M>, texts: &'a [Vec<u8>]) -> Pass<'a> {
    let mut messages: Vec<M> = texts.iter().map(|_| M::default()).collect();
    Box::new(move |keep| {
        let mut checksum = 0;
        let mut results = Vec::new();
        for (message, text) in messages.iter_mut().zip(texts) {
            (format.read)(message, text)?;
            checksum += message.encoded_len();
            if keep {
                results.push(message.encode_to_vec());
            }
        }
        Ok((checksum, results))
    })
}

/// Runs the command line's operation of `format` over the dataset's payloads of type `M`.
pub fn run<M: Message + Default>(args: &Args, format: &Format<M>) -> ExitCode {
    match run_passes(args, format) {
        Ok(()) => ExitCode::SUCCESS,
        Err(error) => {
            eprintln!("{}: {error}", args.operation);
            ExitCode::FAILURE
        }
    }
}

fn run_passes<M: Message + Default>(args: &Args, format: &Format<M>) -> Result<(), String> {
    let payloads = &args.dataset.payload;
    let mut pass = if args.operation == format.write_name {
        write_pass(format, payloads)?
    } else if args.operation == format.read_name {
        read_pass(format, payloads)
    } else {
        let names = [format.write_name, format.read_name];
        return Err(format!("no such operation; this program runs {names:?}"));
    };
    let mut checksum = 0;
    let start = thread_seconds();
    for _ in 0..args.passes {
        checksum += pass(false)?.0;
    }
    let seconds = thread_seconds() - start;
    if let Some(out) = &args.out {
        let mut results = args.dataset.clone();
        results.payload = pass(true)?.1;
        std::fs::write(out, results.encode_to_vec()).map_err(|error| format!("{out}: {error}"))?;
    }
    let per_pass = if args.passes > 0 {
        seconds * 1e9 / args.passes as f64
    } else {
        0.0
    };
    println!("{per_pass:.0} {checksum}");
    Ok(())
}

/// The body of a velto program's `main`: reads the command line and the dataset, then calls
/// `$run::<M>(&args)` (a function answering an `ExitCode`) with the dataset's message type `M`.
macro_rules! main_body {
    ($run:ident) => {{
        let Some(args) = op::args() else {
            return ExitCode::from(2);
        };
        match args.message_name() {
            "benchmarks.proto2.GoogleMessage1" => $run::<benchmarks::proto2::GoogleMessage1>(&args),
            "benchmarks.proto3.GoogleMessage1" => $run::<benchmarks::proto3::GoogleMessage1>(&args),
            "google.protobuf.FileDescriptorSet" => {
                $run::<google::protobuf::FileDescriptorSet>(&args)
            }
            other => {
                eprintln!("no message type {other} in this benchmark");
                ExitCode::from(2)
            }
        }
    }};
}

pub(crate) use main_body;
