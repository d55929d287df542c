// #[derive(Oneof)] on Body
impl Body {
    #[doc = r" The tags of the variants, in declaration order."]
    pub const TAGS: &[u32] = &[3u32, 4u32];
    #[doc = r" `merge` for a message that keeps its unknown fields in `unknown`: a number of a"]
    #[doc = r" closed enumeration member that its enumeration does not name goes there, and"]
    #[doc = r" the oneof stays as it was."]
    pub fn merge_keeping_unknown(field: &mut ::core::option::Option<Body>, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext, unknown: &mut ::velto::UnknownFields) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            _ => Self::merge(field, tag, wire_type, buf, ctx),
        }
    }
    #[doc(hidden)]
    pub const __VELTO_VARIANT_TAGS: &'static [u32] = &[3u32, 4u32];
    #[doc = r" Encodes the message to a buffer."]
    #[inline]
    pub fn encode(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[doc(hidden)]
    #[allow(unused_variables)]
    pub fn encode_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        match *self {
            Body::Text(ref value) => {
                ::velto::encoding::string::encode(3u32, & *value, buf);
            },
            Body::Note(ref value) => {
                ::velto::encoding::message::encode_in(4u32, & *value, buf, lengths);
            },
        }
    }
    #[doc = r" Decodes an instance of the message from a buffer, and merges it into self."]
    pub fn merge(field: &mut ::core::option::Option<Body>, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            3u32 => {
                match field {
                    ::core::option::Option::Some(Body::Text(ref mut value)) => {
                        ::velto::encoding::string::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::string::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Text(owned_value));
                        }
                        result
                    },
                }
            },
            4u32 => {
                match field {
                    ::core::option::Option::Some(Body::Note(ref mut value)) => {
                        ::velto::encoding::message::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::message::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Note(owned_value));
                        }
                        result
                    },
                }
            },
            _ => ::core::result::Result::Err(::velto::DecodeError::new(::velto::alloc::format!(concat!("invalid ", stringify!(Body), " tag: {}"), tag))),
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
        let mut len = 0;
        match *self {
            Body::Text(ref value) => {
                len += ::velto::encoding::string::encoded_len(3u32, & *value);
            },
            Body::Note(ref value) => {
                len += ::velto::encoding::message::encoded_len_in(4u32, & *value, lengths);
            },
        }
        len
    }
}
impl ::core::fmt::Debug for Body {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        match *self {
            Body::Text(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Text)).field(&wrapper).finish()
            },
            Body::Note(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Note)).field(&wrapper).finish()
            },
        }
    }
}
// #[derive(Message)] on Note
impl ::velto::Message for Note {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        if self.id != 0i64 {
            ::velto::encoding::int64::encode(2u32, &self.id, buf);
        }
        if let Some(ref oneof) = self.body {
            oneof.encode_in(buf, lengths)
        }
        ::velto::encoding::string::encode_repeated(5u32, &self.labels, buf);
        ::velto::UnknownFields::encode_raw(&self.unknown, buf);
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Note);
        #[inline]
        fn in_field(result: ::core::result::Result<(), ::velto::DecodeError>, field: &'static str) -> ::core::result::Result<(), ::velto::DecodeError> {
            match result {
                ::core::result::Result::Ok(()) => ::core::result::Result::Ok(()),
                ::core::result::Result::Err(error) => ::core::result::Result::Err(named(error, field)),
            }
        }
        #[cold]
        #[inline(never)]
        fn named(mut error: ::velto::DecodeError, field: &'static str) -> ::velto::DecodeError {
            error.push(STRUCT_NAME, field);
            error
        }
        match tag {
            2u32 => {
                let mut value = &mut self.id;
                in_field(::velto::encoding::int64::merge(wire_type, value, buf, ctx), stringify!(id))
            },
            3u32 | 4u32 if Body::TAGS.contains(&tag) => {
                let mut value = &mut self.body;
                in_field(Body::merge_keeping_unknown(value, tag, wire_type, buf, ctx, &mut self.unknown), stringify!(body))
            },
            5u32 => {
                let mut value = &mut self.labels;
                in_field({ ::velto::encoding::reserve_run(tag, value, buf, ctx); ::velto::encoding::string::merge_repeated(wire_type, value, buf, ctx) }, stringify!(labels))
            },
            _ => ::velto::UnknownFields::merge_field(&mut self.unknown, tag, wire_type, buf, ctx),
        }
    }
    #[inline]
    fn encoded_len(&self) -> usize {
        self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
    }
    #[inline]
    #[allow(unused_variables)]
    fn encoded_len_in(&self, lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
        let mut len = 0;
        if self.id != 0i64 {
            len += ::velto::encoding::int64::encoded_len(2u32, &self.id);
        }
        if let Some(ref oneof) = self.body {
            len += oneof.encoded_len_in(lengths);
        }
        len += ::velto::encoding::string::encoded_len_repeated(5u32, &self.labels);
        len += ::velto::UnknownFields::encoded_len(&self.unknown);
        len
    }
    fn clear(&mut self) {
        self.id = 0i64;
        self.body = ::core::option::Option::None;
        self.labels.clear();
        ::velto::UnknownFields::clear(&mut self.unknown);
    }
}
impl ::core::default::Default for Note {
    fn default() -> Self {
        Note {
            id: 0i64,
            body: ::core::default::Default::default(),
            labels: ::velto::alloc::vec::Vec::new(),
            unknown: ::core::default::Default::default(),
        }
    }
}
impl ::core::fmt::Debug for Note {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Note));
        builder.field(stringify!(id), & &self.id);
        if ! ::velto::UnknownFields::is_empty(&self.unknown) {
            builder.field(stringify!(unknown), &self.unknown);
        }
        builder.field(stringify!(body), & &self.body);
        builder.field(stringify!(labels), &{ struct ScalarWrapper<'a>(&'a::velto::alloc::vec::Vec< ::velto::alloc::string::String>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let mut vec_builder = f.debug_list(); for v in self.0 { #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v } vec_builder.entry(&Inner(v)); } vec_builder.finish() } } ScalarWrapper(&self.labels) });
        builder.finish()
    }
}
const _: () = if !::velto::oneof_tags::same(&[3u32, 4u32], Body::__VELTO_VARIANT_TAGS) {
    ::core::panic!("{}", ::velto::oneof_tags::Mismatch::new("message Note: oneof field body lists tags 3, 4 but the variants of Body carry tags ", Body::__VELTO_VARIANT_TAGS).as_str())
};
// #[derive(Message)] on Opaque
impl ::velto::Message for Opaque {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        ::velto::UnknownFields::encode_raw(&self.0, buf);
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            _ => ::velto::UnknownFields::merge_field(&mut self.0, tag, wire_type, buf, ctx),
        }
    }
    #[inline]
    fn encoded_len(&self) -> usize {
        self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
    }
    #[inline]
    #[allow(unused_variables)]
    fn encoded_len_in(&self, lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
        let mut len = 0;
        len += ::velto::UnknownFields::encoded_len(&self.0);
        len
    }
    fn clear(&mut self) {
        ::velto::UnknownFields::clear(&mut self.0);
    }
}
impl ::core::default::Default for Opaque {
    fn default() -> Self {
        Opaque(::core::default::Default::default(),)
    }
}
impl ::core::fmt::Debug for Opaque {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_tuple(stringify!(Opaque));
        if ! ::velto::UnknownFields::is_empty(&self.0) {
            builder.field(&self.0);
        }
        builder.finish()
    }
}
