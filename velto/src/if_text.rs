//! `__if_text!`, through which a crate beside this one (velto-types) compiles its text-format
//! code exactly when this crate has the feature `text`: the derives then ask every message type
//! for its text form, whichever crate turned the feature on.

/// The items given, with the feature `text`.
#[cfg(feature = "text")]
#[doc(hidden)]
#[macro_export]
macro_rules! __if_text {
    ($($item:item)*) => {
        $($item)*
    };
}

/// Nothing, without the feature `text`.
#[cfg(not(feature = "text"))]
#[doc(hidden)]
#[macro_export]
macro_rules! __if_text {
    ($($item:item)*) => {};
}
