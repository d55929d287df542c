#[derive(Clone, PartialEq, velto::Oneof)]
enum Contact {
    #[velto(string, tag = "10")]
    Email(String),
    #[velto(string, tag = "11")]
    Phone(String),
}

/// Does not list 11: `Contact::Phone` would be written and never read back.
#[derive(Clone, PartialEq, velto::Message)]
struct Person {
    #[velto(oneof = "Contact", tags = "10")]
    contact: Option<Contact>,
}

fn main() {}
