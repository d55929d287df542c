//! The codec of map fields held in a `std::collections::HashMap`.
//!
//! The key's and the value's codec functions are passed in as function values, for example
//! `hash_map::encode(string::encode, string::encoded_len, int32::encode,
//! int32::encoded_len, 1, &map, buf)`.

use core::hash::{BuildHasher, Hash};
use std::collections::HashMap;

super::map::map_functions!(HashMap<K, V, S>, [S], [K: Eq + Hash, S: BuildHasher]);
