#[derive(velto::Message)]
struct Point {
    /// Documented, but with no `#[velto(...)]` attribute.
    x: i32,
}

fn main() {}
