//! The text format of the derives, end to end: what velto prints against what protoc prints
//! for the same bytes, each side reading the other's text, and the reader's rules and errors.

mod interop;
mod messages;
mod parse;
mod print;
