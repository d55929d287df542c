#![allow(clippy::all, deprecated)]
include!("gen/_includes.rs");
