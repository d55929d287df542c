//! Items for the velto-expand command-line test.

/// Lights, as they travel on the wire.
#[derive(Clone, Copy, Debug, velto::Enumeration)]
pub enum Light {
    Red = 0,
    Green = 1,
}

#[derive(Debug)]
struct NotDerived;

mod inner {
    #[derive(Clone, PartialEq, ::velto::Message)]
    pub struct Ping {}
}
