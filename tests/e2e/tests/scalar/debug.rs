//! The generated `Debug`: fields in declaration order, enumeration values by name and unknown
//! numbers as numbers, in every label.

use crate::messages::Color;

#[derive(Clone, PartialEq, velto::Message)]
struct Palette {
    #[velto(enumeration = "Color", tag = "3")]
    main: i32,
    #[velto(enumeration = "Color", optional, tag = "1")]
    accent: Option<i32>,
    #[velto(enumeration = "Color", repeated, tag = "2")]
    all: Vec<i32>,
    #[velto(string, optional, tag = "4")]
    name: Option<String>,
    #[velto(bytes, repeated)]
    blobs: Vec<Vec<u8>>,
    #[velto(double)]
    weight: f64,
}

#[derive(Clone, PartialEq, velto::Message)]
struct Pair(
    #[velto(enumeration = "Color")] i32,
    #[velto(string, repeated)] Vec<String>,
);

#[test]
fn enumeration_values_print_by_name_and_unknown_numbers_as_numbers() {
    let palette = Palette {
        main: Color::Blue as i32,
        accent: Some(9),
        all: vec![0, 7, 1],
        name: Some("x".into()),
        blobs: vec![vec![1, 2]],
        weight: -0.0,
    };
    assert_eq!(
        format!("{palette:?}"),
        "Palette { main: Blue, accent: Some(9), all: [Red, 7, Green], name: Some(\"x\"), \
         blobs: [[1, 2]], weight: -0.0 }"
    );
    let unset = Palette {
        accent: Some(1),
        ..Palette::default()
    };
    assert_eq!(
        format!("{unset:?}"),
        "Palette { main: Red, accent: Some(Green), all: [], name: None, blobs: [], weight: 0.0 }"
    );
    assert_eq!(
        format!("{:?}", Pair(-3, vec!["a".into()])),
        "Pair(-3, [\"a\"])"
    );
}
