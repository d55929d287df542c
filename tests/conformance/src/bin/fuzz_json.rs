//! The fuzz target of reading JSON: arbitrary text read as each test message
//! (`TestAllTypesProto2`, `TestAllTypesProto3`, `TestAllTypesEdition2023` and the editions
//! forms of the first two), with unknown fields refused and ignored. Whatever reads must be
//! written, and what is written must read back to a message written the same again. A panic,
//! a failed assertion, a hang or a runaway allocation is a finding.

#![no_main]

#[path = "../messages.rs"]
mod messages;

use libfuzzer_sys::fuzz_target;
use velto::json::{JsonMessage, JsonOptions};

use messages::{
    type_registry, TestAllTypesEdition2023, TestAllTypesProto2, TestAllTypesProto2Editions,
    TestAllTypesProto3, TestAllTypesProto3Editions,
};

fuzz_target!(|data: &[u8]| {
    let Ok(text) = std::str::from_utf8(data) else {
        return;
    };
    for ignore_unknown in [false, true] {
        let options = JsonOptions::new()
            .ignore_unknown_fields(ignore_unknown)
            .registry(type_registry());
        round_trip::<TestAllTypesProto2>(&options, text);
        round_trip::<TestAllTypesProto3>(&options, text);
        round_trip::<TestAllTypesEdition2023>(&options, text);
        round_trip::<TestAllTypesProto2Editions>(&options, text);
        round_trip::<TestAllTypesProto3Editions>(&options, text);
    }
});

fn round_trip<M: JsonMessage + std::fmt::Debug>(options: &JsonOptions<'_>, text: &str) {
    let Ok(message) = options.from_str::<M>(text) else {
        return;
    };
    let written = options
        .to_string(&message)
        .unwrap_or_else(|error| panic!("{message:?} read from {text:?} is not written: {error}"));
    let again: M = options.from_str(&written).unwrap_or_else(|error| {
        panic!("{written:?}, written from {text:?}, does not read: {error}")
    });
    let rewritten = options
        .to_string(&again)
        .expect("a message read back is written");
    assert_eq!(
        rewritten, written,
        "the JSON of {text:?} changes when read back"
    );
}
