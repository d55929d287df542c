use velto::Message;

use crate::messages::{Defaults, PlainDefaults, Scalars};

#[test]
fn compiles() {
    let s = Scalars::default();
    assert!(s.encode_to_vec().is_empty());
    let d = Defaults::default();
    let _ = d.encode_to_vec();
    let p = PlainDefaults::default();
    assert!(p.encode_to_vec().is_empty(), "{p:?}");
}
