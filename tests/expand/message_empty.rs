//! A message without fields: all four items, with the braced form in `Default` and `Debug`.

#[derive(Clone, PartialEq, velto::Message)]
pub struct Empty {}
