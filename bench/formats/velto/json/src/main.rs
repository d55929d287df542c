//! velto's JSON side of the format benchmark: `velto_json_op json_encode|json_decode DATASET
//! PASSES [OUT]`, as `../op.rs` describes, through `velto::json::to_string` and `from_str`.

use std::process::ExitCode;

use velto::json::JsonMessage;
use velto::Message;

include!(concat!(env!("OUT_DIR"), "/protos.rs"));

#[path = "../../op.rs"]
mod op;

fn write<M: JsonMessage>(message: &M) -> Result<String, String> {
    velto::json::to_string(message).map_err(|error| error.to_string())
}

fn read<M: JsonMessage>(message: &mut M, text: &[u8]) -> Result<(), String> {
    let text = std::str::from_utf8(text).map_err(|error| error.to_string())?;
    *message = velto::json::from_str(text).map_err(|error| error.to_string())?;
    Ok(())
}

fn run<M: Message + JsonMessage + Default>(args: &op::Args) -> ExitCode {
    let format = op::Format::<M> {
        write_name: "json_encode",
        read_name: "json_decode",
        write,
        read,
    };
    op::run(args, &format)
}

fn main() -> ExitCode {
    op::main_body!(run)
}
