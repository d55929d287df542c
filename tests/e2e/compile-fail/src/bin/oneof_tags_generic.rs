use velto::Message;

#[derive(Clone, PartialEq, velto::Message)]
struct Leaf {}

#[derive(Clone, PartialEq, velto::Oneof)]
enum Body<T: Message + Default> {
    #[velto(message, tag = "1")]
    Item(T),
    #[velto(string, tag = "2")]
    Note(String),
}

/// A generic message over a generic oneof, which lists 1 and 3 against 1 and 2: checked where
/// the message is decoded.
#[derive(Clone, PartialEq, velto::Message)]
struct Envelope<T: Message + Default> {
    #[velto(oneof = "Body<T>", tags = "1, 3")]
    body: Option<Body<T>>,
}

fn main() {
    let _ = Envelope::<Leaf>::decode(&[][..]);
}
