use core::fmt;

/// Where a value stands in the JSON input: the chain of member names and array positions from
/// the top-level object, kept on the stack as the reader descends. It renders as
/// `address.lines[2]`, or `map["key"]` for a map entry.
#[derive(Clone, Copy, Debug)]
pub enum JsonPath<'a> {
    /// The top-level value.
    Root,
    /// The member `name` of the object at the parent path.
    Field(&'a JsonPath<'a>, &'a str),
    /// The element at a position of the array at the parent path.
    Index(&'a JsonPath<'a>, usize),
    /// The entry of a key in the map at the parent path.
    Key(&'a JsonPath<'a>, &'a str),
}

impl fmt::Display for JsonPath<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match *self {
            JsonPath::Root => Ok(()),
            JsonPath::Field(JsonPath::Root, name) => f.write_str(name),
            JsonPath::Field(parent, name) => write!(f, "{parent}.{name}"),
            JsonPath::Index(parent, index) => write!(f, "{parent}[{index}]"),
            JsonPath::Key(parent, key) => write!(f, "{parent}[{key:?}]"),
        }
    }
}
