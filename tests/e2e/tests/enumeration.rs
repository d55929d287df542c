//! `#[derive(Enumeration)]` compiled by the real compiler: the conversions between an enum and
//! its `i32` wire value, and `Default`.

use velto::UnknownEnumValue;

/// A traffic light: doc comments, other derives and attributes on the enum and its variants
/// stay on the item and do not disturb the derive.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash, velto::Enumeration)]
#[allow(dead_code)]
enum Light {
    /// Stop.
    Red = 0,
    /// Prepare.
    #[allow(dead_code)]
    Amber = 1,
    #[doc = "Go."]
    Green = 2,
}

/// The first declared variant is the default even when another one is zero.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
enum Reversed {
    B = 5,
    A = 0,
}

const FOUR: i32 = 4;

/// Discriminants in every form: literals (negative, hexadecimal), and expressions that are also
/// patterns (parenthesised, a constant, associated constants) or are none (shifts, a negated
/// group, a sum), which the derive compares with the variant's value.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
#[repr(i32)]
enum Odd {
    Minus = -1,
    Hex = 0x10,
    Paren = (3),
    Four = FOUR,
    Min = i32::MIN,
    Max = i32::MAX,
    Shifted = 1 << 3,
    Negated = -(1 << 3),
    Sum = FOUR + 40,
}

/// A single variant, whose value is not zero.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
#[velto(skip_debug)]
pub enum Only {
    One = 1,
}

#[test]
fn conversions_agree_for_every_variant() {
    let cases: &[(i32, Option<Odd>)] = &[
        (-1, Some(Odd::Minus)),
        (16, Some(Odd::Hex)),
        (3, Some(Odd::Paren)),
        (4, Some(Odd::Four)),
        (i32::MIN, Some(Odd::Min)),
        (i32::MAX, Some(Odd::Max)),
        (8, Some(Odd::Shifted)),
        (-8, Some(Odd::Negated)),
        (44, Some(Odd::Sum)),
        (0, None),
        (-2, None),
        (15, None),
    ];
    for &(value, expected) in cases {
        assert_eq!(
            Odd::is_valid(value),
            expected.is_some(),
            "is_valid({value})"
        );
        #[allow(deprecated)]
        let from_i32 = Odd::from_i32(value);
        assert_eq!(from_i32, expected, "from_i32({value})");
        assert_eq!(
            Odd::try_from(value),
            expected.ok_or(UnknownEnumValue(value)),
            "try_from({value})"
        );
        if let Some(variant) = expected {
            assert_eq!(i32::from(variant), value);
        }
    }
}

#[test]
fn light_round_trips_through_i32() {
    for light in [Light::Red, Light::Amber, Light::Green] {
        let value: i32 = light.into();
        assert_eq!(Light::try_from(value), Ok(light));
        assert!(Light::is_valid(value));
    }
    assert_eq!(Light::try_from(3), Err(UnknownEnumValue(3)));
    assert_eq!(Light::try_from(-7).unwrap_err().0, -7);
    assert!(!Light::is_valid(3));
    #[allow(deprecated)]
    let none = Light::from_i32(3);
    assert_eq!(none, None);
}

#[test]
fn default_is_the_first_declared_variant() {
    assert_eq!(Light::default(), Light::Red);
    assert_eq!(Reversed::default(), Reversed::B);
    assert_eq!(i32::from(Reversed::default()), 5);
    assert_eq!(Odd::default(), Odd::Minus);
    assert_eq!(Only::default(), Only::One);
    assert_eq!(Only::try_from(0), Err(UnknownEnumValue(0)));
}
