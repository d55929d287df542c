//! The Protocol Buffers wire format for messages declared with the velto derives.
//!
//! `#[derive(Message)]`, `#[derive(Enumeration)]` and `#[derive(Oneof)]` generate code that
//! calls this crate: the [`Message`] trait, the per-type codecs under [`encoding`], and the
//! error types, and [`UnknownFields`], where a message keeps the fields that it does not know.
//! The crate can also be used by hand: implement [`Message`] with the four required methods and
//! call the codecs of [`encoding`] from them.
//!
//! Decoding is safe on untrusted input: it never panics, bounds its recursion through
//! [`encoding::DecodeContext`], and only allocates for bytes that the input actually holds.
//!
//! Without the default `std` feature the crate is `no_std` and needs only `alloc`; the
//! `encoding::hash_map` codec is then absent.
#![cfg_attr(not(feature = "std"), no_std)]
#![forbid(unsafe_code)]
#![warn(missing_docs)]

/// The `alloc` crate, so that generated code can name `String`, `Vec` and `BTreeMap` as
/// `::velto::alloc::...` in `no_std` crates too.
pub extern crate alloc;

/// The `bytes` crate: the `Buf` and `BufMut` traits that every codec reads from and writes to,
/// and the shared byte buffer `Bytes`.
pub use bytes;

/// The `serde` crate, so that generated code names `::velto::serde::Serialize` and users need
/// no serde dependency of their own.
#[cfg(feature = "serde")]
pub use serde;

pub mod encoding;
#[cfg(feature = "serde")]
pub mod json;
#[doc(hidden)]
pub mod oneof_tags;

mod decode_error;
mod encode_error;
mod if_serde;
mod message;
mod name;
pub mod registry;
mod unknown_enum_value;
mod unknown_fields;

pub use decode_error::DecodeError;
pub use encode_error::EncodeError;
pub use message::Message;
pub use name::{type_name_of_url, Name, TYPE_URL_PREFIX};
pub use registry::{TypeEntry, TypeRegistry, TypeRegistryBuilder};
pub use unknown_enum_value::UnknownEnumValue;
pub use unknown_fields::UnknownFields;

/// The derive macros that implement [`Message`](trait@Message) for structs, the enumeration
/// conversions for field-less enums, and the oneof codecs for enums of single-field variants.
#[cfg(feature = "derive")]
pub use velto_derive::{Enumeration, Message, Oneof};
