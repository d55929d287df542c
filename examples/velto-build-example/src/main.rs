//! velto-build in a build script: the structs of proto/ are generated into OUT_DIR, then used
//! like any other velto messages.
//!
//! Run it with `cargo run -p velto-build-example`.

use velto::Message;

/// The generated packages, nested as `shop::catalog` and `shop::orders`.
mod protos {
    include!(concat!(env!("OUT_DIR"), "/protos.rs"));
}

use protos::shop::catalog::{item, Item};
use protos::shop::orders::{order, Order};

fn sample_order() -> Order {
    let mut book = Item {
        sku: "B-1".to_string(),
        title: "The Wire Format".to_string(),
        price_cents: 2599,
        ..Item::default()
    };
    book.set_kind(item::Kind::Book);
    let mut order = Order {
        id: 7,
        lines: vec![order::Line {
            item: Some(book),
            quantity: 2,
        }],
        payment: Some(order::Payment::CardToken("tok_42".to_string())),
        ..Order::default()
    };
    order.notes.insert("gift".to_string(), "yes".to_string());
    order
}

fn main() -> Result<(), velto::DecodeError> {
    let order = sample_order();
    let bytes = order.encode_to_vec();
    let back = Order::decode(&bytes[..])?;
    assert!(back == order);
    println!("{} bytes on the wire for\n{back:#?}", bytes.len());
    Ok(())
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn the_generated_order_round_trips_with_its_cross_package_item() {
        let order = sample_order();
        let back = Order::decode(&order.encode_to_vec()[..]).unwrap();
        assert!(back == order);
        assert_eq!(
            back.lines[0].item.as_ref().unwrap().kind(),
            item::Kind::Book
        );
        assert_eq!(back.coupon, None);
    }

    #[test]
    fn an_editions_file_follows_its_features() {
        let review = protos::shop::reviews::Review {
            stars: 0,
            comment: Some(vec![0xff]),
            item: Some(Item::default()),
            helpful_votes: vec![1, 2],
            author: None,
        };
        // comment (tag 2, bytes not UTF-8), item (tag 3 as a group: start 0x1b, end 0x1c),
        // helpful_votes expanded (tag 4, one varint each); stars 0 has no presence.
        let expected = [0x12, 0x01, 0xff, 0x1b, 0x1c, 0x20, 0x01, 0x20, 0x02];
        assert_eq!(review.encode_to_vec(), expected);
        let back = protos::shop::reviews::Review::decode(&expected[..]).unwrap();
        assert!(back == review);
    }

    #[test]
    fn fields_are_on_the_wire_as_the_proto_numbers_them() {
        let voucher = Order {
            id: 1,
            payment: Some(order::Payment::Voucher(protos::shop::orders::Voucher {
                code: "V".to_string(),
            })),
            coupon: Some(String::new()),
            ..Order::default()
        };
        // id = 1 (tag 1, varint), voucher (tag 5, a message holding code = "V"), coupon (tag 6,
        // set though empty, since it is proto3 `optional`).
        let expected = [0x08, 0x01, 0x2a, 0x03, 0x0a, 0x01, b'V', 0x32, 0x00];
        assert_eq!(voucher.encode_to_vec(), expected);
    }

    #[test]
    fn the_build_script_asks_to_run_again_when_an_input_changes() {
        // Cargo keeps what a build script printed in the file `output` beside its OUT_DIR.
        let output = std::fs::read_to_string(concat!(env!("OUT_DIR"), "/../output")).unwrap();
        for line in [
            "cargo:rerun-if-changed=proto/shop/catalog.proto",
            "cargo:rerun-if-changed=proto/shop/orders.proto",
            "cargo:rerun-if-changed=proto",
            "cargo:rerun-if-env-changed=PROTOC",
        ] {
            assert!(
                output.lines().any(|l| l == line),
                "no `{line}` in\n{output}"
            );
        }
    }
}
