#[derive(velto::Message)]
struct Pair(#[velto(uint64, tag = "1")] u64, #[velto(bytes = "vec")] Vec<u8>);
struct Unit;
