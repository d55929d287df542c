//! The velto quickstart: derive an enumeration and messages, encode, decode, print.
//!
//! Run it with `cargo run -p velto-example`.

use std::collections::BTreeMap;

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

/// What a service reports about itself, in the shape of
///
/// ```proto
/// message Health {
///   string service = 1;
///   Status status = 2;
///   uint64 uptime_seconds = 3;
///   repeated float latency_ms = 4;         // packed
///   optional string region = 5 [default = "local"];
///   repeated string warnings = 6;
///   bytes checksum = 7;
///   sint32 load_delta = 8;
/// }
/// ```
#[derive(Clone, PartialEq, velto::Message)]
struct Health {
    #[velto(string, tag = "1")]
    service: String,
    #[velto(enumeration = "Status")]
    status: i32,
    #[velto(uint64)]
    uptime_seconds: u64,
    #[velto(float, repeated)]
    latency_ms: Vec<f32>,
    #[velto(string, optional, default = "local")]
    region: Option<String>,
    #[velto(string, repeated)]
    warnings: Vec<String>,
    #[velto(bytes = "bytes")]
    checksum: velto::bytes::Bytes,
    #[velto(sint32)]
    load_delta: i32,
}

/// Where an order is in its life.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
enum OrderState {
    Pending = 0,
    Paid = 1,
    Shipped = 2,
}

/// A postal address.
#[derive(Clone, PartialEq, velto::Message)]
struct Address {
    #[velto(string, tag = "1")]
    street: String,
    #[velto(string)]
    city: String,
    #[velto(string)]
    country: String,
}

/// One line of an order: so many of one article at one price.
#[derive(Clone, PartialEq, velto::Message)]
struct LineItem {
    #[velto(string, tag = "1")]
    sku: String,
    #[velto(uint32)]
    quantity: u32,
    #[velto(int64)]
    unit_price_cents: i64,
}

/// A payment card, of which only the last digits are kept.
#[derive(Clone, PartialEq, velto::Message)]
struct Card {
    #[velto(string, tag = "1")]
    holder: String,
    #[velto(fixed32)]
    last_digits: u32,
}

/// How an order is paid: by card or with a voucher code.
#[derive(Clone, PartialEq, velto::Oneof)]
enum Payment {
    #[velto(message, tag = "5")]
    Card(Card),
    #[velto(string, tag = "6")]
    Voucher(String),
}

/// An order, in the shape of
///
/// ```proto
/// message Order {
///   uint64 id = 1;
///   Address shipping = 2;
///   repeated LineItem items = 3;
///   OrderState state = 4;
///   oneof payment {
///     Card card = 5;
///     string voucher = 6;
///   }
///   map<string, string> attributes = 7;
/// }
/// ```
#[derive(Clone, PartialEq, velto::Message)]
struct Order {
    #[velto(uint64, tag = "1")]
    id: u64,
    #[velto(message)]
    shipping: Option<Address>,
    #[velto(message, repeated)]
    items: Vec<LineItem>,
    #[velto(enumeration = "OrderState")]
    state: i32,
    #[velto(oneof = "Payment", tags = "5, 6")]
    payment: Option<Payment>,
    #[velto(btree_map = "string, string", tag = "7")]
    attributes: BTreeMap<String, String>,
}

impl Order {
    /// The sum of every line, in cents.
    fn total_cents(&self) -> i64 {
        let line = |item: &LineItem| i64::from(item.quantity) * item.unit_price_cents;
        self.items.iter().map(line).sum()
    }
}

/// A line item of `quantity` articles `sku` at `unit_price_cents` each.
fn line(sku: &str, quantity: u32, unit_price_cents: i64) -> LineItem {
    LineItem {
        sku: sku.into(),
        quantity,
        unit_price_cents,
    }
}

/// Scalar fields, a nested message, a repeated message, a oneof and a map in one message.
fn orders() -> Result<(), velto::DecodeError> {
    let mut order = Order {
        id: 1042,
        shipping: Some(Address {
            street: "12 Harbour Road".into(),
            city: "Leith".into(),
            country: "GB".into(),
        }),
        items: vec![line("TEA-250", 2, 650), line("MUG-01", 1, 1200)],
        payment: Some(Payment::Card(Card {
            holder: "A. Reader".into(),
            last_digits: 4242,
        })),
        attributes: [("channel", "web"), ("gift", "yes")]
            .into_iter()
            .map(|(key, value)| (key.into(), value.into()))
            .collect(),
        ..Order::default()
    };
    order.set_state(OrderState::Paid);
    let bytes = order.encode_to_vec();
    println!(
        "an order of {} items encodes to {} bytes",
        order.items.len(),
        bytes.len()
    );
    let back = Order::decode(&bytes[..])?;
    assert!(back == order);
    println!("and decodes back to {back:#?}");
    println!("its total is {} cents", back.total_cents());

    // Merging an update: a repeated field gains the new items, the oneof takes the payment
    // that came last, the map replaces the value of a key it already held.
    let update = Order {
        items: vec![line("CARD-XMAS", 1, 300)],
        payment: Some(Payment::Voucher("SPRING-10".into())),
        attributes: [("gift".into(), "no".into())].into_iter().collect(),
        ..Order::default()
    };
    order.merge(&update.encode_to_vec()[..])?;
    assert_eq!(order.items.len(), 3);
    assert!(order.payment == Some(Payment::Voucher("SPRING-10".into())));
    assert_eq!(order.attributes["gift"], "no");
    println!(
        "after an update: {} items, {} cents, paid by {:?}, attributes {:?}, still {:?}",
        order.items.len(),
        order.total_cents(),
        order.payment,
        order.attributes,
        order.state()
    );
    Ok(())
}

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

    // A message with scalar fields: fields at their default take no bytes, enumeration fields
    // read and write through typed accessors, optional fields read as their default while unset.
    let mut health = Health {
        service: "search".into(),
        uptime_seconds: 86_400,
        latency_ms: vec![1.5, 2.25, 40.0],
        warnings: vec!["disk 91% full".into()],
        checksum: velto::bytes::Bytes::from_static(&[0xde, 0xad]),
        load_delta: -3,
        ..Health::default()
    };
    health.set_status(Status::Serving);
    println!(
        "a new Health is {:?} in region {}",
        Health::default(),
        Health::default().region()
    );
    let bytes = health.encode_to_vec();
    println!("{health:?} encodes to {} bytes", bytes.len());
    let back = Health::decode(&bytes[..])?;
    println!(
        "decoded back: status {:?}, region {}",
        back.status(),
        back.region()
    );
    assert!(back == health);

    // Decoding errors name the field they happened in.
    if let Err(error) = Health::decode(&[0x0a, 0x02, 0xff, 0xfe][..]) {
        println!("a service name that is not UTF-8 is rejected: {error}");
    }
    health.clear();
    assert!(health == Health::default());
    println!("after clear(): {health:?}");

    println!();
    orders()?;
    Ok(())
}
