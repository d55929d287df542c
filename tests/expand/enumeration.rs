//! An enumeration: discriminants in declaration order, whatever their values; the first
//! declared variant is the default. Other attributes on the item change nothing.

/// Colours.
#[derive(Clone, Copy, Debug, velto::Enumeration)]
pub enum Color {
    B = 5,
    A = -1,
}
