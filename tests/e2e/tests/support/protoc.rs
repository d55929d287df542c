//! Running Google's `protoc` over the schemas in `protos/`, for the interoperability tests.

use std::io::Write;
use std::process::{Command, Stdio};

const PROTO_DIR: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/protos");

/// Runs `protoc --encode` or `--decode` (`mode`) for message `message` of `proto` over `input`
/// and answers its output.
pub fn protoc(proto: &str, mode: &str, message: &str, input: &[u8]) -> Vec<u8> {
    let mut child = Command::new("protoc")
        .arg(format!("{mode}={message}"))
        .arg(format!("--proto_path={PROTO_DIR}"))
        .arg(proto)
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
        "protoc {mode} {message} failed: {}",
        String::from_utf8_lossy(&output.stderr)
    );
    output.stdout
}
