mod book {
    pub mod contacts {
        #[derive(Clone, PartialEq, velto::Oneof)]
        pub enum Contact {
            #[velto(string, tag = "11")]
            Phone(String),
            #[velto(string, tag = "10")]
            Email(String),
        }
    }
}

/// Lists 12, which no variant carries.
#[derive(Clone, PartialEq, velto::Message)]
struct Person {
    #[velto(oneof = "book::contacts::Contact", tags(10, 12, 11))]
    contact: Option<book::contacts::Contact>,
}

fn main() {}
