#[derive(velto::Oneof)]
enum Choice {
    Pair(i32, i32),
}

fn main() {}
