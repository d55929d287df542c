#![allow(clippy::all, deprecated)]
pub mod gen;
