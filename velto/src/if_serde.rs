//! `__if_serde!`, through which a crate beside this one (velto-types) compiles its JSON code
//! exactly when this crate has the feature `serde`: the derives then ask every message type
//! for its JSON form, whichever crate turned the feature on.

/// The items given, with the feature `serde`.
#[cfg(feature = "serde")]
#[doc(hidden)]
#[macro_export]
macro_rules! __if_serde {
    ($($item:item)*) => {
        $($item)*
    };
}

/// Nothing, without the feature `serde`.
#[cfg(not(feature = "serde"))]
#[doc(hidden)]
#[macro_export]
macro_rules! __if_serde {
    ($($item:item)*) => {};
}
