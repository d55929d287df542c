//! The methods and conversions that the generated well-known types get by hand.

mod any;
mod civil;
mod duration;
mod field_mask;
mod timestamp;
mod value;
