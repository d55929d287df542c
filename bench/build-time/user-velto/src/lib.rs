//! The same items as `user-syn`, deriving velto's `Enumeration` and `Message`.

/// A field-less enum with explicit discriminants.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
#[repr(i32)]
pub enum Status {
    Unknown = 0,
    Ok = 1,
    Failed = 2,
}

/// A struct without fields.
#[derive(Clone, PartialEq, velto::Message)]
pub struct Ping {}
