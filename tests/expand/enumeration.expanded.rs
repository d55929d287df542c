// #[derive(Enumeration)] on Color
impl Color {
    #[doc = "Returns `true` if `value` is a variant of `Color`."]
    pub fn is_valid(value: i32) -> bool {
        match value {
            5 => true,
            -1 => true,
            _ => false,
        }
    }
    #[deprecated = "Use the TryFrom<i32> implementation instead"]
    #[doc = "Converts an `i32` to a `Color`, or `None` if `value` is not a valid variant."]
    pub fn from_i32(value: i32) -> ::core::option::Option<Color> {
        match value {
            5 => ::core::option::Option::Some(Color::B),
            -1 => ::core::option::Option::Some(Color::A),
            _ => ::core::option::Option::None,
        }
    }
}
impl ::core::default::Default for Color {
    fn default() -> Color {
        Color::B
    }
}
impl ::core::convert::From::<Color> for i32 {
    fn from(value: Color) -> i32 {
        value as i32
    }
}
impl ::core::convert::TryFrom::<i32> for Color {
    type Error = ::velto::UnknownEnumValue;
    fn try_from(value: i32) -> ::core::result::Result<Color, ::velto::UnknownEnumValue> {
        match value {
            5 => ::core::result::Result::Ok(Color::B),
            -1 => ::core::result::Result::Ok(Color::A),
            _ => ::core::result::Result::Err(::velto::UnknownEnumValue(value)),
        }
    }
}
