/// `conformance.WireFormat`: the encodings a payload or an answer can be in.
#[derive(Clone, Copy, Debug, PartialEq, Eq, velto::Enumeration)]
pub enum WireFormat {
    Unspecified = 0,
    Protobuf = 1,
    Json = 2,
    Jspb = 3,
    TextFormat = 4,
}
