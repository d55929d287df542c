#[derive(Clone, PartialEq, velto::Message)]
struct Last {
    #[velto(int32, tag = "536870911")]
    highest: i32,
    /// Would take 536870912, which no key can carry.
    #[velto(int32)]
    beyond: i32,
}

fn main() {}
