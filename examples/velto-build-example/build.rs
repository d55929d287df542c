//! Generates the shop's packages from proto/ into OUT_DIR, with an include file that nests
//! them, since orders refer to catalog items.

fn main() -> Result<(), velto_build::Error> {
    velto_build::Config::new()
        .include_file("protos.rs")
        .compile_protos(
            &[
                "proto/shop/catalog.proto",
                "proto/shop/orders.proto",
                "proto/shop/reviews.proto",
            ],
            &["proto"],
        )
}
