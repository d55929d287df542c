#[derive(velto::Message)]
struct Pair(#[velto()] i32);

fn main() {}
