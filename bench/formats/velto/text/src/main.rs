//! velto's text-format side of the format benchmark: `velto_text_op text_print|text_parse
//! DATASET PASSES [OUT]`, as `../op.rs` describes, through `velto::text::TextFormat`: printed
//! with the default options, parsed into a cleared message kept from pass to pass.

use std::process::ExitCode;

use velto::text::TextFormat;
use velto::Message;

include!(concat!(env!("OUT_DIR"), "/protos.rs"));

#[path = "../../op.rs"]
mod op;

fn print<M: TextFormat>(message: &M) -> Result<String, String> {
    Ok(message.to_text())
}

fn parse<M: Message + TextFormat>(message: &mut M, text: &[u8]) -> Result<(), String> {
    let text = std::str::from_utf8(text).map_err(|error| error.to_string())?;
    message.clear();
    message.merge_text(text).map_err(|error| error.to_string())
}

fn run<M: Message + TextFormat + Default>(args: &op::Args) -> ExitCode {
    let format = op::Format::<M> {
        write_name: "text_print",
        read_name: "text_parse",
        write: print,
        read: parse,
    };
    op::run(args, &format)
}

fn main() -> ExitCode {
    op::main_body!(run)
}
