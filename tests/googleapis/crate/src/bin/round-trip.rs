//! Decodes and re-encodes what it reads on standard input, and writes the result to standard
//! output:
//!
//! - `round-trip messages`: records of a length-delimited type name and a length-delimited
//!   message of that type (one of the interoperability check's), each decoded into velto's
//!   struct and encoded again, written in the same framing;
//! - `round-trip descriptor-set`: one `FileDescriptorSet`, decoded into velto-types' struct
//!   and encoded again.
//!
//! A record or set that does not decode ends it with exit status 1, naming it.

use std::io::{Read, Write};
use std::process::ExitCode;

use velto::bytes::Buf;
use velto::encoding::{decode_varint, encode_varint};
use velto::Message;
use velto_googleapis::keeping::google as g;

fn round_trip<M: Message + Default>(bytes: &[u8]) -> Result<Vec<u8>, velto::DecodeError> {
    Ok(M::decode(bytes)?.encode_to_vec())
}

fn message(type_name: &str, bytes: &[u8]) -> Result<Vec<u8>, String> {
    let answer = match type_name {
        "google.api.Service" => round_trip::<g::api::Service>(bytes),
        "google.api.HttpRule" => round_trip::<g::api::HttpRule>(bytes),
        "google.rpc.Status" => round_trip::<g::rpc::Status>(bytes),
        "google.rpc.context.AttributeContext" => {
            round_trip::<g::rpc::context::AttributeContext>(bytes)
        }
        "google.longrunning.Operation" => round_trip::<g::longrunning::Operation>(bytes),
        other => return Err(format!("no message {other} in the check")),
    };
    answer.map_err(|error| format!("{type_name}: {error}"))
}

fn take_delimited<'a>(input: &mut &'a [u8]) -> Result<&'a [u8], String> {
    let length = decode_varint(input).map_err(|e| e.to_string())?;
    let length = usize::try_from(length).map_err(|e| e.to_string())?;
    if input.remaining() < length {
        return Err("a record runs past the end of the input".into());
    }
    let (record, rest) = input.split_at(length);
    *input = rest;
    Ok(record)
}

fn messages(mut input: &[u8]) -> Result<Vec<u8>, String> {
    let mut out = Vec::with_capacity(input.len() + input.len() / 8);
    while !input.is_empty() {
        let name = take_delimited(&mut input)?;
        let bytes = take_delimited(&mut input)?;
        let name = std::str::from_utf8(name).map_err(|e| e.to_string())?;
        let encoded = message(name, bytes)?;
        encode_varint(name.len() as u64, &mut out);
        out.extend_from_slice(name.as_bytes());
        encode_varint(encoded.len() as u64, &mut out);
        out.extend_from_slice(&encoded);
    }
    Ok(out)
}

fn main() -> ExitCode {
    let mut input = Vec::new();
    if let Err(error) = std::io::stdin().read_to_end(&mut input) {
        eprintln!("round-trip: cannot read standard input: {error}");
        return ExitCode::FAILURE;
    }
    let mode = std::env::args().nth(1).unwrap_or_default();
    let output = match mode.as_str() {
        "messages" => messages(&input),
        "descriptor-set" => round_trip::<velto_types::FileDescriptorSet>(&input)
            .map_err(|error| format!("FileDescriptorSet: {error}")),
        _ => Err("usage: round-trip messages|descriptor-set < INPUT > OUTPUT".into()),
    };
    match output.map(|bytes| std::io::stdout().write_all(&bytes)) {
        Ok(Ok(())) => ExitCode::SUCCESS,
        Ok(Err(error)) => {
            eprintln!("round-trip: cannot write standard output: {error}");
            ExitCode::FAILURE
        }
        Err(message) => {
            eprintln!("round-trip: {message}");
            ExitCode::FAILURE
        }
    }
}
