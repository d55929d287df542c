//! Constructors of `Value`, `ListValue` and `Struct`, the JSON-like values.

use alloc::collections::BTreeMap;
use alloc::string::String;
use alloc::vec::Vec;

use crate::value::Kind;
use crate::{ListValue, NullValue, Struct, Value};

impl Value {
    /// The null value.
    pub fn null() -> Self {
        Value::from(Kind::NullValue(NullValue::NullValue as i32))
    }
}

impl From<Kind> for Value {
    fn from(kind: Kind) -> Self {
        Value { kind: Some(kind) }
    }
}

impl From<f64> for Value {
    fn from(number: f64) -> Self {
        Value::from(Kind::NumberValue(number))
    }
}

impl From<bool> for Value {
    fn from(flag: bool) -> Self {
        Value::from(Kind::BoolValue(flag))
    }
}

impl From<String> for Value {
    fn from(text: String) -> Self {
        Value::from(Kind::StringValue(text))
    }
}

impl From<&str> for Value {
    fn from(text: &str) -> Self {
        Value::from(String::from(text))
    }
}

impl From<NullValue> for Value {
    fn from(_: NullValue) -> Self {
        Value::null()
    }
}

impl From<Struct> for Value {
    fn from(fields: Struct) -> Self {
        Value::from(Kind::StructValue(fields))
    }
}

impl From<ListValue> for Value {
    fn from(list: ListValue) -> Self {
        Value::from(Kind::ListValue(list))
    }
}

/// A list value.
impl From<Vec<Value>> for Value {
    fn from(values: Vec<Value>) -> Self {
        Value::from(ListValue::from(values))
    }
}

/// A struct value.
impl From<BTreeMap<String, Value>> for Value {
    fn from(fields: BTreeMap<String, Value>) -> Self {
        Value::from(Struct::from(fields))
    }
}

impl From<Vec<Value>> for ListValue {
    fn from(values: Vec<Value>) -> Self {
        ListValue { values }
    }
}

impl From<BTreeMap<String, Value>> for Struct {
    fn from(fields: BTreeMap<String, Value>) -> Self {
        Struct { fields }
    }
}

impl<K: Into<String>, V: Into<Value>> FromIterator<(K, V)> for Struct {
    fn from_iter<I: IntoIterator<Item = (K, V)>>(entries: I) -> Self {
        let fields = entries
            .into_iter()
            .map(|(key, value)| (key.into(), value.into()))
            .collect();
        Struct { fields }
    }
}

impl<V: Into<Value>> FromIterator<V> for ListValue {
    fn from_iter<I: IntoIterator<Item = V>>(values: I) -> Self {
        ListValue {
            values: values.into_iter().map(Into::into).collect(),
        }
    }
}
