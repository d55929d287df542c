//! A message that keeps unknown fields: they are written, measured and cleared after the known
//! fields, take every tag that no arm takes, start empty and show in Debug only when there are
//! some; the oneof field's arm is guarded by the `TAGS` that its enum lists with `tag_list`.

#[derive(Clone, PartialEq, velto::Oneof)]
#[velto(tag_list)]
pub enum Body {
    #[velto(string, tag = "3")]
    Text(String),
    #[velto(message, boxed, tag = "4")]
    Note(Box<Note>),
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Note {
    #[velto(int64, tag = "2")]
    pub id: i64,
    #[velto(unknown_fields)]
    pub unknown: velto::UnknownFields,
    #[velto(oneof = "Body", tags = "3, 4")]
    pub body: Option<Body>,
    #[velto(string, repeated)]
    pub labels: Vec<String>,
}

#[derive(Clone, PartialEq, velto::Message)]
pub struct Opaque(#[velto(unknown_fields)] pub velto::UnknownFields);
