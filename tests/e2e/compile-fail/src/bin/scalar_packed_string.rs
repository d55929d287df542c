#[derive(velto::Message)]
struct Names {
    #[velto(string, repeated, packed, tag = "3")]
    names: Vec<String>,
}

fn main() {}
