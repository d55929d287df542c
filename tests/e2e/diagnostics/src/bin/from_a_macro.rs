//! An item made by `macro_rules!`, its fragments and doc comments counted as the derive crate
//! counts the compiler's tokens: each error still lands on its token, inside the macro or in
//! its invocation.
#![allow(dead_code)]

macro_rules! message {
    ($name:ident, $t:ty, $word:ident) => {
        /// A documented message.
        #[derive(velto::Message)]
        struct $name {
            /// A documented field.
            #[velto($word, tag = "1")]
            value: $t,
            #[velto(int32, tag = -1)]
            other: i32,
        }
    };
}

message!(Made, Vec<i32>, strng);

fn main() {}
