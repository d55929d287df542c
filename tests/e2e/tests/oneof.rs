//! `#[derive(Oneof)]` on an enum without variants, compiled by the real compiler: the three
//! functions and `Debug` exist, and `merge` answers an error for any tag, naming the enum and
//! the tag.

use std::fmt;

use velto::encoding::wire_type::WireType;
use velto::encoding::DecodeContext;

#[derive(Clone, PartialEq, velto::Oneof)]
enum Nothing {}

/// No generated `Debug`: this one would conflict with it.
#[derive(velto::Oneof)]
#[velto(skip_debug)]
enum Silent {}

impl fmt::Debug for Silent {
    fn fmt(&self, _: &mut fmt::Formatter<'_>) -> fmt::Result {
        match *self {}
    }
}

#[test]
fn generated_items_exist_with_their_signatures() {
    let encode: fn(&Nothing, &mut Vec<u8>) = |value, buf| value.encode(buf);
    let encoded_len: fn(&Nothing) -> usize = Nothing::encoded_len;
    let debug: fn(&Nothing) -> String = |value| format!("{value:?}");
    let silent_len: fn(&Silent) -> usize = Silent::encoded_len;
    let _ = (encode, encoded_len, debug, silent_len);
    assert_eq!(
        std::mem::size_of::<Option<Nothing>>(),
        0,
        "only `None` exists"
    );
}

#[test]
fn merge_answers_an_error_for_any_tag() {
    let mut field: Option<Nothing> = None;
    let mut buf = &[0x01][..];
    let error = Nothing::merge(
        &mut field,
        1,
        WireType::Varint,
        &mut buf,
        DecodeContext::default(),
    )
    .unwrap_err();
    assert_eq!(
        error.to_string(),
        "failed to decode message: invalid Nothing tag: 1"
    );
}
