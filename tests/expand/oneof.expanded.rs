// #[derive(Oneof)] on Body
impl Body {
    #[doc(hidden)]
    pub const __VELTO_VARIANT_TAGS: &'static [u32] = &[2u32, 3u32, 4u32, 5u32, 6u32, 7u32, 8u32];
    #[doc = r" Encodes the message to a buffer."]
    #[inline]
    pub fn encode(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[doc(hidden)]
    #[allow(unused_variables)]
    pub fn encode_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        match *self {
            Body::Delta(ref value) => {
                ::velto::encoding::sint32::encode(2u32, & *value, buf);
            },
            Body::Text(ref value) => {
                ::velto::encoding::string::encode(3u32, & *value, buf);
            },
            Body::Blob(ref value) => {
                ::velto::encoding::bytes::encode(4u32, & *value, buf);
            },
            Body::Color(ref value) => {
                ::velto::encoding::int32::encode(5u32, & *value, buf);
            },
            Body::Leaf(ref value) => {
                ::velto::encoding::message::encode_in(6u32, & *value, buf, lengths);
            },
            Body::Nested(ref value) => {
                ::velto::encoding::message::encode_in(7u32, & *value, buf, lengths);
            },
            Body::Legacy(ref value) => {
                ::velto::encoding::group::encode_in(8u32, & *value, buf, lengths);
            },
        }
    }
    #[doc = r" Decodes an instance of the message from a buffer, and merges it into self."]
    pub fn merge(field: &mut ::core::option::Option<Body>, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            2u32 => {
                match field {
                    ::core::option::Option::Some(Body::Delta(ref mut value)) => {
                        ::velto::encoding::sint32::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::sint32::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Delta(owned_value));
                        }
                        result
                    },
                }
            },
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
                    ::core::option::Option::Some(Body::Blob(ref mut value)) => {
                        ::velto::encoding::bytes::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::bytes::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Blob(owned_value));
                        }
                        result
                    },
                }
            },
            5u32 => {
                match field {
                    ::core::option::Option::Some(Body::Color(ref mut value)) => {
                        ::velto::encoding::int32::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::int32::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Color(owned_value));
                        }
                        result
                    },
                }
            },
            6u32 => {
                match field {
                    ::core::option::Option::Some(Body::Leaf(ref mut value)) => {
                        ::velto::encoding::message::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::message::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Leaf(owned_value));
                        }
                        result
                    },
                }
            },
            7u32 => {
                match field {
                    ::core::option::Option::Some(Body::Nested(ref mut value)) => {
                        ::velto::encoding::message::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::message::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Nested(owned_value));
                        }
                        result
                    },
                }
            },
            8u32 => {
                match field {
                    ::core::option::Option::Some(Body::Legacy(ref mut value)) => {
                        ::velto::encoding::group::merge(tag, wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::group::merge(tag, wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Body::Legacy(owned_value));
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
            Body::Delta(ref value) => {
                len += ::velto::encoding::sint32::encoded_len(2u32, & *value);
            },
            Body::Text(ref value) => {
                len += ::velto::encoding::string::encoded_len(3u32, & *value);
            },
            Body::Blob(ref value) => {
                len += ::velto::encoding::bytes::encoded_len(4u32, & *value);
            },
            Body::Color(ref value) => {
                len += ::velto::encoding::int32::encoded_len(5u32, & *value);
            },
            Body::Leaf(ref value) => {
                len += ::velto::encoding::message::encoded_len_in(6u32, & *value, lengths);
            },
            Body::Nested(ref value) => {
                len += ::velto::encoding::message::encoded_len_in(7u32, & *value, lengths);
            },
            Body::Legacy(ref value) => {
                len += ::velto::encoding::group::encoded_len_in(8u32, & *value, lengths);
            },
        }
        len
    }
}
impl ::core::fmt::Debug for Body {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        match *self {
            Body::Delta(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Delta)).field(&wrapper).finish()
            },
            Body::Text(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Text)).field(&wrapper).finish()
            },
            Body::Blob(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Blob)).field(&wrapper).finish()
            },
            Body::Color(ref value) => {
                let wrapper = {
                    struct ScalarWrapper<'a>(&'a i32);
                    impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> {
                        fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
                            let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0);
                            match res {
                                Err(_) => ::core::fmt::Debug::fmt(&self.0, f),
                                Ok(en) => ::core::fmt::Debug::fmt(&en, f),
                            }
                        }
                    }
                    ScalarWrapper(& *value)
                };
                f.debug_tuple(stringify!(Color)).field(&wrapper).finish()
            },
            Body::Leaf(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Leaf)).field(&wrapper).finish()
            },
            Body::Nested(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Nested)).field(&wrapper).finish()
            },
            Body::Legacy(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Legacy)).field(&wrapper).finish()
            },
        }
    }
}
// #[derive(Message)] on Envelope
impl ::velto::Message for Envelope {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        if self.id != 0u64 {
            ::velto::encoding::uint64::encode(1u32, &self.id, buf);
        }
        if let Some(ref oneof) = self.body {
            oneof.encode_in(buf, lengths)
        }
        if self.urgent != false {
            ::velto::encoding::bool::encode(9u32, &self.urgent, buf);
        }
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Envelope);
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
            1u32 => {
                let mut value = &mut self.id;
                in_field(::velto::encoding::uint64::merge(wire_type, value, buf, ctx), stringify!(id))
            },
            8u32 | 2u32 | 3u32 | 4u32 | 5u32 | 6u32 | 7u32 => {
                let mut value = &mut self.body;
                in_field(Body::merge(value, tag, wire_type, buf, ctx), stringify!(body))
            },
            9u32 => {
                let mut value = &mut self.urgent;
                in_field(::velto::encoding::bool::merge(wire_type, value, buf, ctx), stringify!(urgent))
            },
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
        let mut len = 0;
        if self.id != 0u64 {
            len += ::velto::encoding::uint64::encoded_len(1u32, &self.id);
        }
        if let Some(ref oneof) = self.body {
            len += oneof.encoded_len_in(lengths);
        }
        if self.urgent != false {
            len += ::velto::encoding::bool::encoded_len(9u32, &self.urgent);
        }
        len
    }
    fn clear(&mut self) {
        self.id = 0u64;
        self.body = ::core::option::Option::None;
        self.urgent = false;
    }
}
impl ::core::default::Default for Envelope {
    fn default() -> Self {
        Envelope {
            id: 0u64,
            body: ::core::default::Default::default(),
            urgent: false,
        }
    }
}
impl ::core::fmt::Debug for Envelope {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Envelope));
        builder.field(stringify!(id), & &self.id);
        builder.field(stringify!(body), & &self.body);
        builder.field(stringify!(urgent), & &self.urgent);
        builder.finish()
    }
}
const _: () = if !::velto::oneof_tags::same(&[2u32, 3u32, 4u32, 5u32, 6u32, 7u32, 8u32], Body::__VELTO_VARIANT_TAGS) {
    ::core::panic!("{}", ::velto::oneof_tags::Mismatch::new("message Envelope: oneof field body lists tags 8, 2, 3, 4, 5, 6, 7 but the variants of Body carry tags ", Body::__VELTO_VARIANT_TAGS).as_str())
};
