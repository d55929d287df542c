#[derive(velto::Message)]
struct Samples(#[velto(sint64, repeated, default = "-1")] Vec<i64>);

fn main() {}
