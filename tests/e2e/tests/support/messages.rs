//! Messages that the tests nest: an empty leaf, a pair of optional leaves, and a tree.

#[derive(Clone, PartialEq, velto::Message)]
pub struct Leaf {}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Pair {
    #[velto(message, tag = "1")]
    pub first: Option<Leaf>,
    #[velto(message, tag = "2")]
    pub second: Option<Leaf>,
}

impl Pair {
    /// A pair with each leaf set or not.
    pub fn of(first: bool, second: bool) -> Pair {
        Pair {
            first: first.then_some(Leaf {}),
            second: second.then_some(Leaf {}),
        }
    }
}

/// A tree: each node holds its children in a vector, and maybe a leaf.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Tree {
    #[velto(message, repeated, tag = "1")]
    pub children: Vec<Tree>,
    #[velto(message, tag = "2")]
    pub leaf: Option<Leaf>,
}

impl Tree {
    /// A node with these children, and a leaf or none.
    pub fn of(children: Vec<Tree>, leaf: bool) -> Tree {
        Tree {
            children,
            leaf: leaf.then_some(Leaf {}),
        }
    }
}
