#[derive(Clone, Copy, Debug, PartialEq, velto::Enumeration)]
enum Wide {
    A = 0,
    B = 2147483648,
}

fn main() {}
