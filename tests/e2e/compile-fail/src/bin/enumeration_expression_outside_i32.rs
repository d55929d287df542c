#[derive(Clone, Copy, Debug, PartialEq, velto::Enumeration)]
#[repr(i64)]
enum Shifted {
    A = 1 << 3,
    B = 1 << 40,
}

fn main() {}
