//! Nested messages and groups in each label, and boxed recursive ones.

#[derive(Clone, PartialEq, velto::Message)]
pub struct Node {
    #[velto(message, tag = "1")]
    pub leaf: Option<Leaf>,
    #[velto(message, optional)]
    pub maybe: Option<Leaf>,
    #[velto(message, required)]
    pub head: Leaf,
    #[velto(message, repeated)]
    pub leaves: Vec<Leaf>,
    #[velto(message, boxed)]
    pub next: Option<Box<Node>>,
    #[velto(group, tag = "10")]
    pub stamp: Option<Leaf>,
    #[velto(group, required)]
    pub seal: Leaf,
    #[velto(group, repeated)]
    pub stamps: Vec<Leaf>,
    #[velto(group, optional, boxed)]
    pub legacy: Option<Box<Node>>,
}
