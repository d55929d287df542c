//! The velto quickstart: derive an enumeration and a message, encode, decode, print.
//!
//! Run it with `cargo run -p velto-example`.

use velto::Message;

/// The state of a service, as it travels on the wire.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
enum Status {
    Unknown = 0,
    Serving = 1,
    NotServing = 2,
}

/// A heartbeat. It has no fields yet; later versions of the schema may add some.
#[derive(Clone, PartialEq, velto::Message)]
struct Ping {}

fn main() -> Result<(), Box<dyn std::error::Error>> {
    // Enumerations convert to and from their `i32` wire value.
    let wire = i32::from(Status::Serving);
    println!("Status::Serving is {wire} on the wire");
    println!("{wire} reads back as {:?}", Status::try_from(wire)?);
    if let Err(error) = Status::try_from(7) {
        println!("7 is no Status: {error}");
    }
    println!("a missing Status reads as {:?}", Status::default());

    // A message encodes to its fields only, so an empty one takes no bytes.
    let bytes = Ping {}.encode_to_vec();
    println!("Ping {{}} encodes to {} bytes", bytes.len());

    // Bytes from a newer schema, `message Ping { uint64 seq = 1; string from = 2; }`:
    // this Ping does not know those fields and skips them.
    let newer = [0x08, 0x2a, 0x12, 0x02, b'h', b'i'];
    let ping = Ping::decode(&newer[..])?;
    println!("{} bytes from a newer Ping decode to {ping:?}", newer.len());

    // A stream of messages, each preceded by its length.
    let mut stream = Vec::new();
    for _ in 0..3 {
        Ping {}.encode_length_delimited(&mut stream)?;
    }
    println!("a stream of 3 Pings: {stream:?}");
    let mut rest = &stream[..];
    let mut count = 0;
    while !rest.is_empty() {
        Ping::decode_length_delimited(&mut rest)?;
        count += 1;
    }
    println!("read {count} Pings back from the stream");

    // Bytes that are not a message fail to decode, with a reason.
    if let Err(error) = Ping::decode(&[0x0a, 0x05, b'h'][..]) {
        println!("truncated bytes are rejected: {error}");
    }
    Ok(())
}
