// #[derive(Oneof)] on Nothing
impl Nothing {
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
    pub fn merge(field: &mut ::core::option::Option<Nothing>, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            _ => ::core::result::Result::Err(::velto::DecodeError::new(::velto::alloc::format!(concat!("invalid ", stringify!(Nothing), " tag: {}"), tag))),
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
impl ::core::fmt::Debug for Nothing {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        match *self {}
    }
}
