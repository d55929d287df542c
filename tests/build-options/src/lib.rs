//! The structs that build.rs generates from proto/, through the default include file, and
//! the hand-written type that an extern path maps `.ext` to.

/// The hand-written types of the package `ext`, which velto-build does not generate.
pub mod legacy {
    /// `.ext.Legacy`.
    #[derive(Clone, PartialEq, velto::Message)]
    pub struct Legacy {
        #[velto(string, tag = "1")]
        pub code: String,
    }

    /// Nested types of `Legacy`, in the module that generated code would give them.
    #[allow(clippy::module_inception)]
    pub mod legacy {
        /// `.ext.Legacy.Note`.
        #[derive(Clone, PartialEq, velto::Message)]
        pub struct Note {
            #[velto(string, tag = "1")]
            pub text: String,
        }
    }
}

include!(concat!(env!("OUT_DIR"), "/_includes.rs"));

/// The text of the generated file `name` in OUT_DIR.
pub fn generated_text(name: &str) -> String {
    std::fs::read_to_string(std::path::Path::new(env!("OUT_DIR")).join(name))
        .expect("a generated file")
}
