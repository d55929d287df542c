//! The golden expansions of `tests/expand`, compiled by the real compiler against the velto
//! runtime: `derived::NAME` holds the items of `NAME.rs` with their derives, `printed::NAME` the
//! same items without them beside `NAME.expanded.rs`, what velto-expand printed for them. Code
//! that velto-expand's printer accepts but the compiler does not fails this crate's build.
#![allow(dead_code)] // the cases are items that nothing here uses

mod support;

include!(concat!(env!("OUT_DIR"), "/cases.rs"));
