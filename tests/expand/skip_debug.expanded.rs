// #[derive(Message)] on Quiet
impl ::velto::Message for Quiet {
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
impl ::core::default::Default for Quiet {
    fn default() -> Self {
        Quiet {}
    }
}
// #[derive(Oneof)] on QuietChoice
impl QuietChoice {
    #[doc(hidden)]
    pub const __VELTO_VARIANT_TAGS: &'static [u32] = &[];
    #[doc = r" Encodes the message to a buffer."]
    #[inline]
    pub fn encode(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[doc(hidden)]
    #[allow(unused_variables)]
    pub fn encode_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        match *self {}
    }
    #[doc = r" Decodes an instance of the message from a buffer, and merges it into self."]
    pub fn merge(field: &mut ::core::option::Option<QuietChoice>, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            _ => ::core::result::Result::Err(::velto::DecodeError::new(::velto::alloc::format!(concat!("invalid ", stringify!(QuietChoice), " tag: {}"), tag))),
        }
    }
    #[doc = r" Returns the encoded length of the message without a length delimiter."]
    #[inline]
    pub fn encoded_len(&self) -> usize {
        self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
    }
    #[doc(hidden)]
    #[inline]
    #[allow(unused_variables)]
    pub fn encoded_len_in(&self, lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
        match *self {}
    }
}
