use alloc::string::String;

use serde::ser::Serializer;

use super::ints::{Int32, Int64, Uint32, Uint64};
use super::maps::KeyCodec;
use super::text::{Bool, Str};

macro_rules! integer_key {
    ($($codec:ident: $ty:ty),*) => {$(
        impl KeyCodec<$ty> for $codec {
            #[inline]
            fn write_key<S: Serializer>(self, key: &$ty, serializer: S) -> Result<S::Ok, S::Error> {
                serializer.collect_str(key)
            }

            // A key is the number in decimal, as it is written.
            fn read_key(self, name: &str) -> Option<$ty> {
                if name.starts_with('+') || (name.len() > 1 && name.starts_with('0')) {
                    return None;
                }
                name.parse().ok()
            }
        }
    )*};
}

integer_key!(Int32: i32, Uint32: u32, Int64: i64, Uint64: u64);

impl KeyCodec<bool> for Bool {
    #[inline]
    fn write_key<S: Serializer>(self, key: &bool, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(if *key { "true" } else { "false" })
    }

    fn read_key(self, name: &str) -> Option<bool> {
        match name {
            "true" => Some(true),
            "false" => Some(false),
            _ => None,
        }
    }
}

impl KeyCodec<String> for Str {
    #[inline]
    fn write_key<S: Serializer>(self, key: &String, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(key)
    }

    fn read_key(self, name: &str) -> Option<String> {
        Some(String::from(name))
    }
}
