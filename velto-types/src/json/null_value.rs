//! `NullValue`, written as JSON `null`, which is also what it reads.

use velto::json::JsonEnum;

use crate::NullValue;

impl JsonEnum for NullValue {
    fn json_name(value: i32) -> Option<&'static str> {
        (value == NullValue::NullValue as i32).then_some("NULL_VALUE")
    }

    fn from_json_name(name: &str) -> Option<i32> {
        (name == "NULL_VALUE").then_some(NullValue::NullValue as i32)
    }

    fn from_json_null() -> Option<i32> {
        Some(NullValue::NullValue as i32)
    }

    // Only the one value is `null`: a number that names no value is written as the number, as
    // for every open enumeration, so that it reads back the same instead of turning into 0.
    fn writes_null(value: i32) -> bool {
        value == NullValue::NullValue as i32
    }
}
