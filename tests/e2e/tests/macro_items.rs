//! Items declared through `macro_rules!`: the derives receive them with the `$name:ident`,
//! `$t:ty`, `$value:expr` and `$meta:meta` fragments already substituted.

use velto::Message;

macro_rules! empty_message {
    ($(#[$meta:meta])* $vis:vis $name:ident) => {
        #[derive(Clone, PartialEq, velto::Message)]
        $(#[$meta])*
        $vis struct $name {}
    };
}

macro_rules! sized_message {
    ($name:ident, $t:ty) => {
        #[derive(Clone, PartialEq, velto::Message)]
        struct $name<const N: usize>
        where
            [$t; N]: Default, {}
    };
}

macro_rules! enumeration {
    ($name:ident { $($variant:ident = $value:expr),+ $(,)? }) => {
        #[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
        enum $name {
            $($variant = $value),+
        }
    };
}

empty_message!(
    /// Declared by a macro.
    pub Ping
);
empty_message!(
    #[velto(skip_debug)]
    Pong
);
sized_message!(Window, Vec<u8>);
enumeration!(Level { Low = -1, Mid = 0x0, High = (1) });

impl std::fmt::Debug for Pong {
    fn fmt(&self, f: &mut std::fmt::Formatter<'_>) -> std::fmt::Result {
        f.write_str("pong")
    }
}

#[test]
fn macro_declared_messages_work() {
    assert_eq!(format!("{:?}", Ping::default()), "Ping");
    assert_eq!(format!("{:?}", Pong::default()), "pong");
    assert_eq!(format!("{:?}", Window::<2>::default()), "Window");
    assert_eq!(Ping::decode(&[0x08, 0x01][..]), Ok(Ping {}));
    assert!(Window::<8>::default().encode_to_vec().is_empty());
    assert_eq!(Pong {}.encoded_len(), 0);
}

#[test]
fn macro_declared_enumeration_works() {
    assert_eq!(Level::default(), Level::Low);
    assert_eq!(Level::try_from(-1), Ok(Level::Low));
    assert_eq!(Level::try_from(0), Ok(Level::Mid));
    assert_eq!(Level::try_from(1), Ok(Level::High));
    assert_eq!(Level::try_from(2), Err(velto::UnknownEnumValue(2)));
    assert_eq!(i32::from(Level::High), 1);
    assert!(!Level::is_valid(-2));
}
