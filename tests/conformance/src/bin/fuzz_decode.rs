//! The fuzz target of decoding: arbitrary bytes decoded as each test message
//! (`TestAllTypesProto2`, `TestAllTypesProto3`, `TestAllTypesEdition2023` and the editions
//! forms of the first two). Whatever decodes must encode to bytes that decode to the same message
//! and encode to the same bytes again (maps are `BTreeMap`s, so the encoding is deterministic),
//! and `encoded_len` must be the length of the encoding. A panic, a failed assertion, a hang
//! or a runaway allocation is a finding.

#![no_main]

// The testee's messages; decoding needs no type registry, which the module also offers.
#[path = "../messages.rs"]
#[allow(dead_code)]
mod messages;

use libfuzzer_sys::fuzz_target;
use velto::Message;

use messages::{
    TestAllTypesEdition2023, TestAllTypesProto2, TestAllTypesProto2Editions, TestAllTypesProto3,
    TestAllTypesProto3Editions,
};

fuzz_target!(|data: &[u8]| {
    round_trip::<TestAllTypesProto2>(data);
    round_trip::<TestAllTypesProto3>(data);
    round_trip::<TestAllTypesEdition2023>(data);
    round_trip::<TestAllTypesProto2Editions>(data);
    round_trip::<TestAllTypesProto3Editions>(data);
});

fn round_trip<M: Message + Default + PartialEq + std::fmt::Debug>(data: &[u8]) {
    let Ok(message) = M::decode(data) else {
        return;
    };
    let encoded = message.encode_to_vec();
    assert_eq!(
        message.encoded_len(),
        encoded.len(),
        "encoded_len of {message:?}"
    );
    let again = M::decode(&encoded[..]).expect("the encoding decodes");
    assert!(
        again == message || !equals_itself(&message),
        "the round trip changes {message:?}"
    );
    assert_eq!(
        again.encoded_len(),
        encoded.len(),
        "encoded_len after the round trip"
    );
    assert!(
        again.encode_to_vec() == encoded,
        "the second encoding differs: {message:?}"
    );
}

/// False for a message that holds a NaN, which equals nothing, not even itself; the byte
/// comparison of the encodings covers such messages.
#[allow(clippy::eq_op)]
fn equals_itself<M: PartialEq>(message: &M) -> bool {
    message == message
}
