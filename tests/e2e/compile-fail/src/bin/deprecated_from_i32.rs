#![deny(deprecated)]

#[derive(Debug, velto::Enumeration)]
enum Light {
    Red = 0,
}

fn main() {
    println!("{:?}", Light::from_i32(0));
}
