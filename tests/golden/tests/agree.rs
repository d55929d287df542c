//! The printed code is the derives' code: for each message case, a new value encodes to the same
//! bytes and prints the same `Debug` text both ways.

use velto::Message;
use velto_golden_tests::{derived, printed};

macro_rules! assert_agree {
    ($($case:ident::$message:ident),* $(,)?) => {$(
        let from_derive = derived::$case::$message::default();
        let from_print = printed::$case::$message::default();
        assert_eq!(
            from_derive.encode_to_vec(),
            from_print.encode_to_vec(),
            concat!(stringify!($case), "::", stringify!($message), " encodes differently")
        );
        assert_eq!(format!("{from_derive:?}"), format!("{from_print:?}"));
    )*};
}

#[test]
fn printed_messages_behave_as_derived_ones() {
    assert_agree!(
        scalar::Sample,
        map::Inventory,
        nested::Node,
        oneof::Envelope,
        unknown_fields::Note,
        message_empty::Empty,
    );
}
