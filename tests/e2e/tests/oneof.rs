//! `#[derive(Oneof)]` on an enum without variants, compiled by the real compiler: the three
//! functions and `Debug` exist, and `merge` stops on any tag, naming the enum and the tag.

use std::fmt;
use std::panic;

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
fn merge_panics_on_any_tag() {
    let result = panic::catch_unwind(|| {
        let mut field: Option<Nothing> = None;
        let mut buf = &[0x01][..];
        let _ = Nothing::merge(
            &mut field,
            1,
            WireType::Varint,
            &mut buf,
            DecodeContext::default(),
        );
    });
    let payload = result.expect_err("merge has no arm for tag 1");
    let message = payload
        .downcast_ref::<String>()
        .expect("a formatted panic message");
    assert_eq!(
        message,
        "internal error: entered unreachable code: invalid Nothing tag: 1"
    );
}
