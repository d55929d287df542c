#[derive(velto::Enumeration)]
enum Light {
    Red = 0,
    Amber,
}

fn main() {}
