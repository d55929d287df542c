//! The scalar example of the README, as it stands there.

use velto::Message;

#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Unit {
    Celsius = 0,
    Kelvin = 1,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Reading {
    #[velto(string, tag = "1")]
    pub sensor: String,
    #[velto(double, default = "-273.15")]
    pub value: f64,
    #[velto(enumeration = "Unit", optional)]
    pub unit: Option<i32>,
    #[velto(sint64, repeated)]
    pub history: Vec<i64>,
    #[velto(bytes = "bytes", optional, tag = "8")]
    pub raw: Option<velto::bytes::Bytes>,
}

#[test]
fn readme_example() {
    let mut reading = Reading::default();
    assert_eq!((reading.value, reading.unit()), (-273.15, Unit::Celsius));
    reading.set_unit(Unit::Kelvin);
    reading.history.extend([-3, 4]);
    let back = Reading::decode(&reading.encode_to_vec()[..]).unwrap();
    assert!(back == reading && back.unit() == Unit::Kelvin && back.raw().is_empty());
}
