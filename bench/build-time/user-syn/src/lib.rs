//! The same items as `user-velto`, deriving the baseline `Marker` instead.

use bench_syn_derive::Marker;

/// What the baseline derive implements.
pub trait Marker {}

/// A field-less enum with explicit discriminants.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Marker)]
#[repr(i32)]
pub enum Status {
    Unknown = 0,
    Ok = 1,
    Failed = 2,
}

/// A struct without fields.
#[derive(Clone, PartialEq, Marker)]
pub struct Ping {}
