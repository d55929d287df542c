//! Writes the items too large to write by hand into `OUT_DIR/large.rs`: a message of 300 scalar
//! fields and a oneof of 200 members, which the derives split into parts of 128.

use std::fmt::Write;
use std::path::Path;

const FIELDS: usize = 300;
const MEMBERS: usize = 200;

fn main() {
    let mut out = String::new();
    out += "#[derive(Clone, PartialEq, velto::Message)]\npub struct Large {\n";
    for i in 0..FIELDS {
        let (word, ty) = if i % 2 == 0 {
            ("int32", "i32")
        } else {
            ("string", "String")
        };
        writeln!(
            out,
            "    #[velto({word}, tag = \"{}\")]\n    pub f{i}: {ty},",
            i + 1
        )
        .unwrap();
    }
    out += "    #[velto(unknown_fields)]\n    pub unknown: velto::UnknownFields,\n}\n";
    out += "#[derive(Clone, PartialEq, velto::Oneof)]\n#[velto(tag_list)]\npub enum Member {\n";
    for i in 0..MEMBERS {
        // Tags 1 to 100 and 1001 to 1100: the second part's tags are not one run.
        let tag = if i < MEMBERS / 2 { i + 1 } else { i + 901 };
        writeln!(out, "    #[velto(int32, tag = \"{tag}\")]\n    V{i}(i32),").unwrap();
    }
    let tags: Vec<String> = (1..=MEMBERS / 2)
        .chain(1001..=1000 + MEMBERS / 2)
        .map(|t| t.to_string())
        .collect();
    writeln!(
        out,
        "}}\n#[derive(Clone, PartialEq, velto::Message)]\npub struct Holder {{\n    \
         #[velto(oneof = \"Member\", tags = \"{}\")]\n    pub member: Option<Member>,\n}}",
        tags.join(", ")
    )
    .unwrap();
    let dir = std::env::var_os("OUT_DIR").expect("cargo sets OUT_DIR");
    std::fs::write(Path::new(&dir).join("large.rs"), out).expect("OUT_DIR is writable");
    println!("cargo:rerun-if-changed=build.rs");
}
