//! The message types that the runner names in its requests, each found by its full name.

use velto::json::JsonMessage;
use velto::Message;

use crate::messages::{
    TestAllTypesEdition2023, TestAllTypesProto2, TestAllTypesProto2Editions, TestAllTypesProto3,
    TestAllTypesProto3Editions,
};

/// What every test message offers the formats: the binary format and JSON.
pub trait TestMessage: Message + Default + JsonMessage {}

impl<M: Message + Default + JsonMessage> TestMessage for M {}

/// Work to do with a message type once its name is resolved.
pub trait Handler {
    /// The result of the work.
    type Output;

    /// Does the work with the message type `M`.
    fn handle<M: TestMessage>(self) -> Self::Output;
}

/// The full names of the message types that the testee has, in the order of the schemas.
pub const MESSAGE_TYPES: [&str; 5] = [
    "protobuf_test_messages.proto2.TestAllTypesProto2",
    "protobuf_test_messages.proto3.TestAllTypesProto3",
    "protobuf_test_messages.editions.TestAllTypesEdition2023",
    "protobuf_test_messages.editions.proto2.TestAllTypesProto2",
    "protobuf_test_messages.editions.proto3.TestAllTypesProto3",
];

/// Runs `handler` with the message type named `message_type`, or answers `None` for a name that
/// the testee does not have.
pub fn with_message_type<H: Handler>(message_type: &str, handler: H) -> Option<H::Output> {
    let [proto2, proto3, edition2023, proto2_editions, proto3_editions] = MESSAGE_TYPES;
    Some(match message_type {
        name if name == proto2 => handler.handle::<TestAllTypesProto2>(),
        name if name == proto3 => handler.handle::<TestAllTypesProto3>(),
        name if name == edition2023 => handler.handle::<TestAllTypesEdition2023>(),
        name if name == proto2_editions => handler.handle::<TestAllTypesProto2Editions>(),
        name if name == proto3_editions => handler.handle::<TestAllTypesProto3Editions>(),
        _ => return None,
    })
}

#[cfg(test)]
mod tests {
    use super::*;

    /// Answers the name of the Rust type it was run with.
    struct TypeName;

    impl Handler for TypeName {
        type Output = &'static str;

        fn handle<M: TestMessage>(self) -> &'static str {
            std::any::type_name::<M>()
        }
    }

    #[test]
    fn every_message_type_resolves_to_its_own_rust_type() {
        let rust_types: Vec<&str> = MESSAGE_TYPES
            .iter()
            .map(|name| with_message_type(name, TypeName).unwrap())
            .collect();
        let expected = [
            "::proto2::TestAllTypesProto2",
            "::proto3::TestAllTypesProto3",
            "::editions::TestAllTypesEdition2023",
            "::editions::proto2::TestAllTypesProto2",
            "::editions::proto3::TestAllTypesProto3",
        ];
        for (rust_type, suffix) in rust_types.iter().zip(expected) {
            assert!(rust_type.ends_with(suffix), "{rust_type} for {suffix}");
        }
        assert_eq!(with_message_type("conformance.FailureSet", TypeName), None);
    }
}
