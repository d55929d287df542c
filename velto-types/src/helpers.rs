//! The methods and conversions that the generated well-known types get by hand.

mod any;
mod civil;
mod duration;
mod timestamp;
mod value;
