#[derive(velto::Enumeration)]
enum Never {}

fn main() {}
