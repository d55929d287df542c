//! A oneof without variants: every match is empty, and merging any tag is unreachable.

#[derive(velto::Oneof)]
pub enum Nothing {}
