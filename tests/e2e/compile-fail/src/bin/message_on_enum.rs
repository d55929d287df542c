#[derive(velto::Message)]
#[velto(skip_debug)]
enum Shape {
    Circle,
}

fn main() {}
