#[derive(velto::Message)]
struct Reading {
    #[velto(int32, tag = "1", units = "mm", repeeted)]
    depth: i32,
}

fn main() {}
