//! Generates the schemas under proto/ with every kind of option velto-build has, into OUT_DIR
//! with the default include file.

fn main() -> Result<(), velto_build::Error> {
    velto_build::Config::new()
        .enable_type_names(true)
        .extern_path(".ext", "crate::legacy")
        .type_attribute(".shop.Customer", "#[derive(Eq, Hash)]")
        .message_attribute(".shop.Order", "#[doc(alias = \"purchase\")]")
        .enum_attribute(".shop.Order.payment", "#[derive(Eq, Hash, PartialOrd)]")
        .field_attribute(".shop.Order.id", "#[doc(alias = \"order_id\")]")
        .type_attribute(".shop.Status", "#[doc(alias = \"state\")]")
        .compile_protos(
            &[
                "shop/orders.proto",
                "fixtures/names.proto",
                "fixtures/docs.proto",
                "fixtures/deprecated.proto",
            ],
            &["proto"],
        )
}
