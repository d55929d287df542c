//! Running Google's `protoc` for the interoperability tests: encoding text to bytes and decoding
//! bytes to text with the schemas the tests are written against.

use std::io::Write;
use std::process::{Command, Stdio};

/// Runs protoc with `args` (a mode, `--proto_path`, a file), writes `input` to it and answers
/// its output. A protoc that cannot be run or that fails ends the test with its message.
pub fn run(args: &[String], input: &[u8]) -> Vec<u8> {
    let mut child = Command::new("protoc")
        .args(args)
        .stdin(Stdio::piped())
        .stdout(Stdio::piped())
        .stderr(Stdio::piped())
        .spawn()
        .unwrap_or_else(|error| {
            panic!(
                "cannot run protoc ({error}); the interoperability tests need it: \
                 install protobuf-compiler (apt-get install -y protobuf-compiler)"
            )
        });
    child
        .stdin
        .take()
        .expect("piped stdin")
        .write_all(input)
        .expect("write to protoc");
    let output = child.wait_with_output().expect("wait for protoc");
    assert!(
        output.status.success(),
        "protoc {args:?} failed: {}",
        String::from_utf8_lossy(&output.stderr)
    );
    output.stdout
}

/// Runs `protoc --encode` or `--decode` (`mode`) for message `message` of `proto` (relative to
/// `proto_path`) over `input`, and answers its output.
pub fn protoc(proto_path: &str, proto: &str, mode: &str, message: &str, input: &[u8]) -> Vec<u8> {
    run(
        &[
            format!("{mode}={message}"),
            format!("--proto_path={proto_path}"),
            proto.to_string(),
        ],
        input,
    )
}

/// The text protoc prints for `bytes`, decoded as `message` of `proto` in `proto_path`.
pub fn decode_text(proto_path: &str, proto: &str, message: &str, bytes: &[u8]) -> String {
    String::from_utf8(protoc(proto_path, proto, "--decode", message, bytes)).expect("UTF-8 text")
}
