//! Unit and tuple structs: `Default` builds them in their own form, `Debug` uses the tuple form.

#[derive(velto::Message)]
pub struct Unit;

#[derive(velto::Message)]
pub struct Tuple();
