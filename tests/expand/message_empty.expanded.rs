// #[derive(Message)] on Empty
impl ::velto::Message for Empty {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {}
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            _ => ::velto::encoding::skip_field(wire_type, tag, buf, ctx),
        }
    }
    #[inline]
    fn encoded_len(&self) -> usize {
        self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
    }
    #[inline]
    #[allow(unused_variables)]
    fn encoded_len_in(&self, lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
        0
    }
    fn clear(&mut self) {}
}
impl ::core::default::Default for Empty {
    fn default() -> Self {
        Empty {}
    }
}
impl ::core::fmt::Debug for Empty {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Empty));
        builder.finish()
    }
}
