/// A kind.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum Kind {
    Unknown = 0,
    Active = 1 << 2,
    Retired = -1,
    Other = 0x7fff_ffff,
}
