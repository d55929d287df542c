//! The runner's framing: every message preceded by its length as four little-endian bytes.

use std::io::{self, Read, Write};

/// Reads frames from `input` until it ends, and writes `answer`'s reply to each to `output`.
///
/// Input that ends between frames is the end of the run; input that ends inside a frame is
/// an error.
pub fn serve(
    input: &mut impl Read,
    output: &mut impl Write,
    mut answer: impl FnMut(&[u8]) -> Vec<u8>,
) -> io::Result<()> {
    while let Some(request) = read_frame(input)? {
        write_frame(output, &answer(&request))?;
    }
    Ok(())
}

/// Reads one frame; `None` when the input ends before its first byte.
fn read_frame(input: &mut impl Read) -> io::Result<Option<Vec<u8>>> {
    let mut prefix = [0u8; 4];
    if !read_prefix(input, &mut prefix)? {
        return Ok(None);
    }
    let len = u32::from_le_bytes(prefix);
    // Read through `take`, so that memory grows with the bytes that arrive rather than
    // with the length that the prefix claims.
    let mut frame = Vec::new();
    input.take(u64::from(len)).read_to_end(&mut frame)?;
    if frame.len() != len as usize {
        return Err(truncated("frame"));
    }
    Ok(Some(frame))
}

/// Fills `prefix`; `false` when the input is already at its end.
fn read_prefix(input: &mut impl Read, prefix: &mut [u8; 4]) -> io::Result<bool> {
    let mut filled = 0;
    while filled < prefix.len() {
        match input.read(&mut prefix[filled..]) {
            Ok(0) if filled == 0 => return Ok(false),
            Ok(0) => return Err(truncated("length prefix")),
            Ok(read) => filled += read,
            Err(error) if error.kind() == io::ErrorKind::Interrupted => {}
            Err(error) => return Err(error),
        }
    }
    Ok(true)
}

/// Writes one frame and flushes it, since the runner waits for each answer.
fn write_frame(output: &mut impl Write, frame: &[u8]) -> io::Result<()> {
    let len = u32::try_from(frame.len())
        .map_err(|_| io::Error::new(io::ErrorKind::InvalidInput, "frame over 4 GiB"))?;
    output.write_all(&len.to_le_bytes())?;
    output.write_all(frame)?;
    output.flush()
}

fn truncated(what: &str) -> io::Error {
    io::Error::new(
        io::ErrorKind::UnexpectedEof,
        format!("input ends inside a {what}"),
    )
}

#[cfg(test)]
mod tests {
    use super::*;

    fn serve_reversed(input: &[u8]) -> io::Result<Vec<u8>> {
        let mut output = Vec::new();
        serve(&mut &input[..], &mut output, |frame| {
            frame.iter().rev().copied().collect()
        })?;
        Ok(output)
    }

    #[test]
    fn answers_every_frame_in_turn_until_the_input_ends() {
        let input = b"\x03\x00\x00\x00abc\x00\x00\x00\x00\x02\x00\x00\x00de";
        let output = serve_reversed(input).unwrap();
        assert_eq!(
            output,
            b"\x03\x00\x00\x00cba\x00\x00\x00\x00\x02\x00\x00\x00ed"
        );
    }

    #[test]
    fn no_input_is_a_run_without_frames() {
        assert_eq!(serve_reversed(b"").unwrap(), b"");
    }

    #[test]
    fn input_ending_inside_a_frame_is_an_error() {
        for input in [&b"\x03\x00"[..], b"\x03\x00\x00\x00ab", b"\xff\xff\xff\xff"] {
            let error = serve_reversed(input).unwrap_err();
            assert_eq!(error.kind(), io::ErrorKind::UnexpectedEof, "{input:?}");
        }
    }
}
