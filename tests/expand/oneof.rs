//! A oneof field and its Oneof enum of scalar, text, bytes, enumeration, message and group
//! variants; the field is encoded in the place of its smallest tag, between the fields around it.

#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Body {
    #[velto(sint32, tag = "2")]
    Delta(i32),
    #[velto(string, tag = "3")]
    Text(String),
    #[velto(bytes = "bytes", tag = "4")]
    Blob(::velto::bytes::Bytes),
    #[velto(enumeration = "Color", tag = "5")]
    Color(i32),
    #[velto(message, tag = "6")]
    Leaf(Leaf),
    #[velto(message, boxed, tag = "7")]
    Nested(Box<Envelope>),
    #[velto(group, tag = "8")]
    Legacy(Leaf),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Envelope {
    #[velto(uint64, tag = "1")]
    pub id: u64,
    #[velto(oneof = "Body", tags = "8, 2, 3, 4, 5, 6, 7")]
    pub body: Option<Body>,
    #[velto(bool, tag = "9")]
    pub urgent: bool,
}
