// The Debug implementations that `skip_debug` leaves to the user.
impl ::core::fmt::Debug for Quiet {
    fn fmt(&self, f: &mut ::core::fmt::Formatter<'_>) -> ::core::fmt::Result {
        f.write_str("Quiet")
    }
}

impl ::core::fmt::Debug for QuietChoice {
    fn fmt(&self, _: &mut ::core::fmt::Formatter<'_>) -> ::core::fmt::Result {
        match *self {}
    }
}
