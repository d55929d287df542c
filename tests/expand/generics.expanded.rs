// #[derive(Message)] on Holder
impl< 'a, T: Clone, const N: usize> ::velto::Message for Holder< 'a, T, N> where T: Copy, {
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
impl< 'a, T: Clone, const N: usize> ::core::default::Default for Holder< 'a, T, N> where T: Copy, {
    fn default() -> Self {
        Holder {}
    }
}
impl< 'a, T: Clone, const N: usize> ::core::fmt::Debug for Holder< 'a, T, N> where T: Copy, {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Holder));
        builder.finish()
    }
}
// #[derive(Enumeration)] on Level
impl<T> Level<T> where T: Copy, {
    #[doc = "Returns `true` if `value` is a variant of `Level`."]
    pub fn is_valid(value: i32) -> bool {
        match value {
            1 => true,
            _ => false,
        }
    }
    #[deprecated = "Use the TryFrom<i32> implementation instead"]
    #[doc = "Converts an `i32` to a `Level`, or `None` if `value` is not a valid variant."]
    pub fn from_i32(value: i32) -> ::core::option::Option<Level> {
        match value {
            1 => ::core::option::Option::Some(Level::Low),
            _ => ::core::option::Option::None,
        }
    }
}
impl<T> ::core::default::Default for Level<T> where T: Copy, {
    fn default() -> Level {
        Level::Low
    }
}
impl<T> ::core::convert::From::<Level<T> > for i32 where T: Copy, {
    fn from(value: Level) -> i32 {
        value as i32
    }
}
impl<T> ::core::convert::TryFrom::<i32> for Level<T> where T: Copy, {
    type Error = ::velto::UnknownEnumValue;
    fn try_from(value: i32) -> ::core::result::Result<Level, ::velto::UnknownEnumValue> {
        match value {
            1 => ::core::result::Result::Ok(Level::Low),
            _ => ::core::result::Result::Err(::velto::UnknownEnumValue(value)),
        }
    }
}
// #[derive(Oneof)] on Choice
impl<T: Copy> Choice<T> where T: Clone, {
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
    pub fn merge(field: &mut ::core::option::Option<Choice<T> >, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            _ => ::core::result::Result::Err(::velto::DecodeError::new(::velto::alloc::format!(concat!("invalid ", stringify!(Choice), " tag: {}"), tag))),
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
impl<T: Copy> ::core::fmt::Debug for Choice<T> where T: Clone, {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        match *self {}
    }
}
