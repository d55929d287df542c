//! Map fields: a hash map of scalars, an ordered map of messages, and a map of enumeration
//! values with its accessors.

#[derive(Clone, PartialEq, velto::Message)]
pub struct Inventory {
    #[velto(map = "string, sint64", tag = "1")]
    pub counts: ::std::collections::HashMap<String, i64>,
    #[velto(btree_map = "uint32, message", tag = "2")]
    pub items: ::std::collections::BTreeMap<u32, Item>,
    #[velto(map = "string, enumeration(Color)", tag = "3")]
    pub colors: ::std::collections::HashMap<String, i32>,
}
