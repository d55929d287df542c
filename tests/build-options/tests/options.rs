//! velto-build's options, seen in the generated code and used through it.

use std::collections::HashSet;
use std::time::{Duration, SystemTime};

use velto::Message;
use velto_build_options_tests::fixtures::names::{self, collapsing, filter};
use velto_build_options_tests::legacy::{legacy::Note, Legacy};
use velto_build_options_tests::shop::{order::Payment, Customer, Order, Status};
use velto_build_options_tests::{common::Money, generated_text};

#[test]
fn well_known_types_extern_paths_and_other_packages_are_used_not_generated() {
    let created = SystemTime::UNIX_EPOCH + Duration::new(1_700_000_000, 250);
    let order = Order {
        id: "o-1".into(),
        created: Some(created.try_into().unwrap()),
        delivery: Some(Duration::from_secs(3600).try_into().unwrap()),
        total: Some(Money {
            currency: "EUR".into(),
            units: 12,
        }),
        legacy: Some(Legacy { code: "L".into() }),
        note: Some(Note { text: "n".into() }),
        status: Status::Open as i32,
        payment: Some(Payment::Voucher(7)),
        ..Order::default()
    };
    let back = Order::decode(&order.encode_to_vec()[..]).unwrap();
    assert!(back == order);
    let time = SystemTime::try_from(back.created.unwrap()).unwrap();
    assert_eq!(time, created);
    assert_eq!(
        back.created.unwrap().to_string(),
        "2023-11-14T22:13:20.000000250Z"
    );

    let shop = generated_text("shop.rs");
    assert!(shop.contains("::core::option::Option<::velto_types::Timestamp>"));
    assert!(shop.contains("::core::option::Option<crate::legacy::legacy::Note>"));
    assert!(shop.contains("::core::option::Option<super::common::Money>"));
    let include = generated_text("_includes.rs");
    assert!(
        !include.contains("ext") && !include.contains("google"),
        "{include}"
    );
    let out = std::path::Path::new(env!("OUT_DIR"));
    assert!(!out.join("ext.rs").exists() && !out.join("google.protobuf.rs").exists());
}

#[test]
fn each_package_registers_its_messages_for_the_json_form_of_any() {
    let registry = velto::TypeRegistry::builder()
        .register_all(velto_build_options_tests::shop::register_types)
        .register_all(velto_build_options_tests::common::register_types)
        .build();
    assert_eq!(
        registry.names().collect::<Vec<_>>(),
        ["common.Money", "shop.Customer", "shop.Order"]
    );
    let order = Order {
        id: "o-1".into(),
        created: Some(velto_types::Timestamp::new(0, 0)),
        payment: Some(Payment::Voucher(7)),
        total: Some(Money {
            currency: "EUR".into(),
            units: 12,
        }),
        ..Order::default()
    };
    let options = velto::json::JsonOptions::new().registry(&registry);
    let any = velto_types::Any::pack(&order);
    let text = options.to_string(&any).unwrap();
    assert_eq!(
        text,
        concat!(
            r#"{"@type":"type.googleapis.com/shop.Order","id":"o-1","created":"1970-01-01T00:00:00Z","#,
            r#""total":{"currency":"EUR","units":"12"},"voucher":"7"}"#
        )
    );
    let back: velto_types::Any = options.from_str(&text).unwrap();
    assert!(back.unpack::<Order>().unwrap() == order);
}

/// The attribute line right above `item` in `text`.
fn attribute_above<'a>(text: &'a str, item: &str) -> &'a str {
    let lines: Vec<&str> = text.lines().collect();
    let at = lines
        .iter()
        .position(|line| line.trim() == item)
        .unwrap_or_else(|| panic!("no line {item}"));
    lines[..at]
        .iter()
        .rev()
        .find(|line| {
            let line = line.trim_start();
            !line.starts_with("#[velto(") && !line.contains("::velto::") && line != "#[repr(i32)]"
        })
        .map(|line| line.trim())
        .unwrap()
}

#[test]
fn attributes_go_on_the_items_their_paths_cover() {
    let shop = generated_text("shop.rs");
    let cases = [
        ("pub struct Customer {", "#[derive(Eq, Hash)]"),
        ("pub struct Order {", "#[doc(alias = \"purchase\")]"),
        ("pub enum Payment {", "#[derive(Eq, Hash, PartialOrd)]"),
        (
            "pub id: ::velto::alloc::string::String,",
            "#[doc(alias = \"order_id\")]",
        ),
        ("pub enum Status {", "#[doc(alias = \"state\")]"),
    ];
    for (item, attribute) in cases {
        assert_eq!(attribute_above(&shop, item), attribute, "{item}");
    }
    assert_eq!(shop.matches("#[doc(alias").count(), 3, "{shop}");

    // The derives that the attributes added are usable.
    let customers: HashSet<Customer> = [Customer::default(), Customer::default()].into();
    assert_eq!(customers.len(), 1);
    assert!(Payment::Card("a".into()) < Payment::Voucher(0));
}

#[test]
fn oneofs_named_like_nested_types_get_the_suffix_oneof() {
    let message = names::Filter {
        locations: Some(filter::LocationsOneof::Excluded(filter::Locations {
            names: vec!["x".into()],
        })),
        position: Some(filter::PositionOneof::Fixed(filter::Position::Top as i32)),
    };
    assert!(names::Filter::decode(&message.encode_to_vec()[..]).unwrap() == message);
}

#[test]
fn fields_that_one_case_style_makes_equal_get_their_numbers() {
    let message = names::Collapsing {
        field_name: Some(1),
        field_name_2: Some(2),
        field_name_3: Some(3),
        choice: Some(collapsing::Choice::ChoiceA5(5)),
    };
    let bytes = message.encode_to_vec();
    assert_eq!(bytes, [0x08, 1, 0x10, 2, 0x18, 3, 0x28, 5]);
    assert!(names::Collapsing::decode(&bytes[..]).unwrap() == message);
}

#[test]
fn keywords_and_prelude_names_are_usable() {
    let message = names::Option {
        r#type: Some(1),
        self_: Some(names::Result {
            ok: Some("y".into()),
        }),
        default: Some(names::Default { value: Some(true) }),
        r#box: Some(Box::new(names::Box { inner: None })),
        options: vec![names::Option::default()],
    };
    assert!(names::Option::decode(&message.encode_to_vec()[..]).unwrap() == message);
    assert_eq!(names::Self_::try_from(2), Ok(names::Self_::Type));
    assert_eq!(message.r#type(), 1);
}

#[test]
#[allow(deprecated)]
fn deprecated_elements_are_deprecated() {
    use velto_build_options_tests::fixtures::deprecated::{holder::Kind, Colour, Holder, Old};
    let text = generated_text("fixtures.deprecated.rs");
    for item in [
        "pub struct Old {",
        "pub enum Colour {",
        "Red = 1,",
        "pub old: ::core::option::Option<Old>,",
        "A(i32),",
    ] {
        assert_eq!(attribute_above(&text, item), "#[deprecated]", "{item}");
    }
    let holder = Holder {
        old: Some(Old { value: 1 }),
        colour: Colour::Red as i32,
        kind: Some(Kind::A(2)),
    };
    assert!(Holder::decode(&holder.encode_to_vec()[..]).unwrap() == holder);
}
