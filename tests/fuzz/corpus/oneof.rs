#[derive(Clone, PartialEq, velto::Oneof)]
pub enum Choice {
    #[velto(string, tag = "5")] Name(String),
    #[velto(message, tag = "6")] Inner(Inner),
    #[velto(int64, tag = 7)] Number { value: i64 },
}
