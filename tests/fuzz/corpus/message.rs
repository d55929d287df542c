#[derive(Clone, PartialEq, velto::Message)]
#[velto(skip_debug)]
pub struct Person<'a, T: Clone = u8> where T: Copy {
    #[velto(string, tag = "1")] pub name: String,
    #[velto(int32, optional, tag = 2)] pub id: Option<i32>,
    #[velto(enumeration = "Kind", repeated, packed = "false", tag(3))] pub kinds: Vec<i32>,
    #[velto(message, optional)] pub inner: Option<Inner>,
    #[velto(oneof = "Choice", tags = "5, 6")] pub choice: Option<Choice>,
    #[velto(map = "string, bytes", tag = 0x7)] pub extra: HashMap<String, Vec<u8>>,
    pub data: &'a [T; 3],
}
