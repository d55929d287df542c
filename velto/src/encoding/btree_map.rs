//! The codec of map fields held in a `BTreeMap`.
//!
//! The key's and the value's codec functions are passed in as function values, for example
//! `btree_map::encode(string::encode, string::encoded_len, int32::encode,
//! int32::encoded_len, 1, &map, buf)`.

use alloc::collections::BTreeMap;

super::map::map_functions!(BTreeMap<K, V>, [], [K: Ord]);
