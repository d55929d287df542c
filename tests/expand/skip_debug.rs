//! `#[velto(skip_debug)]` leaves out the `Debug` implementation and nothing else.

#[derive(velto::Message)]
#[velto(skip_debug)]
pub struct Quiet {}

#[derive(velto::Oneof)]
#[velto(skip_debug)]
pub enum QuietChoice {}
