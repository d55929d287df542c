// #[derive(Oneof)] on Pick
impl Pick {
    #[doc = r" The tags of the variants, in declaration order."]
    pub const TAGS: &[u32] = &[5u32, 6u32];
    #[doc = r" `merge` for a message that keeps its unknown fields in `unknown`: a number of a"]
    #[doc = r" closed enumeration member that its enumeration does not name goes there, and"]
    #[doc = r" the oneof stays as it was."]
    pub fn merge_keeping_unknown(field: &mut ::core::option::Option<Pick>, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext, unknown: &mut ::velto::UnknownFields) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            5u32 => {
                let mut number = ::core::option::Option::None;
                let value = &mut number;
                let result = ::velto::encoding::closed_enum::merge(5u32, wire_type, value, <Color>::is_valid, unknown, buf, ctx);
                if let ::core::option::Option::Some(number) = number {
                    *field = ::core::option::Option::Some(Pick::Color(number));
                }
                result
            },
            _ => Self::merge(field, tag, wire_type, buf, ctx),
        }
    }
    #[doc(hidden)]
    pub const __VELTO_VARIANT_TAGS: &'static [u32] = &[5u32, 6u32];
    #[doc = r" Encodes the message to a buffer."]
    #[inline]
    pub fn encode(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[doc(hidden)]
    #[allow(unused_variables)]
    pub fn encode_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        match *self {
            Pick::Color(ref value) => {
                ::velto::encoding::int32::encode(5u32, & *value, buf);
            },
            Pick::Name(ref value) => {
                ::velto::encoding::string::encode(6u32, & *value, buf);
            },
        }
    }
    #[doc = r" Decodes an instance of the message from a buffer, and merges it into self."]
    pub fn merge(field: &mut ::core::option::Option<Pick>, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
            5u32 => {
                match field {
                    ::core::option::Option::Some(Pick::Color(ref mut value)) => {
                        ::velto::encoding::int32::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::int32::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Pick::Color(owned_value));
                        }
                        result
                    },
                }
            },
            6u32 => {
                match field {
                    ::core::option::Option::Some(Pick::Name(ref mut value)) => {
                        ::velto::encoding::string::merge(wire_type, value, buf, ctx)
                    },
                    _ => {
                        let mut owned_value = ::core::default::Default::default();
                        let value = &mut owned_value;
                        let result = ::velto::encoding::string::merge(wire_type, value, buf, ctx);
                        if result.is_ok() {
                            *field = ::core::option::Option::Some(Pick::Name(owned_value));
                        }
                        result
                    },
                }
            },
            _ => ::core::result::Result::Err(::velto::DecodeError::new(::velto::alloc::format!(concat!("invalid ", stringify!(Pick), " tag: {}"), tag))),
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
            Pick::Color(ref value) => {
                len += ::velto::encoding::int32::encoded_len(5u32, & *value);
            },
            Pick::Name(ref value) => {
                len += ::velto::encoding::string::encoded_len(6u32, & *value);
            },
        }
        len
    }
}
impl ::core::fmt::Debug for Pick {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        match *self {
            Pick::Color(ref value) => {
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
            Pick::Name(ref value) => {
                let wrapper = & *value;
                f.debug_tuple(stringify!(Name)).field(&wrapper).finish()
            },
        }
    }
}
// #[derive(Message)] on Swatch
impl ::velto::Message for Swatch {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        if self.plain != Color::default() as i32 {
            ::velto::encoding::int32::encode(1u32, &self.plain, buf);
        }
        if let ::core::option::Option::Some(ref value) = self.chosen {
            ::velto::encoding::int32::encode(2u32, value, buf);
        }
        ::velto::encoding::int32::encode_packed_in(3u32, &self.history, buf, lengths);
        ::velto::encoding::btree_map::encode_with_default(::velto::encoding::string::encode, ::velto::encoding::string::encoded_len, ::velto::encoding::int32::encode, ::velto::encoding::int32::encoded_len, &(Color::default() as i32), 4u32, &self.by_name, buf);
        if let Some(ref oneof) = self.pick {
            oneof.encode_in(buf, lengths)
        }
        ::velto::UnknownFields::encode_raw(&self.unknown, buf);
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Swatch);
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
                let mut value = &mut self.plain;
                in_field(::velto::encoding::closed_enum::merge(1u32, wire_type, value, <Color>::is_valid, &mut self.unknown, buf, ctx), stringify!(plain))
            },
            2u32 => {
                let mut value = &mut self.chosen;
                in_field(::velto::encoding::closed_enum::merge(2u32, wire_type, value, <Color>::is_valid, &mut self.unknown, buf, ctx), stringify!(chosen))
            },
            3u32 => {
                let mut value = &mut self.history;
                in_field(::velto::encoding::closed_enum::merge_repeated(3u32, wire_type, value, <Color>::is_valid, &mut self.unknown, buf, ctx), stringify!(history))
            },
            4u32 => {
                let mut value = &mut self.by_name;
                in_field(::velto::encoding::wire_type::check_wire_type(::velto::encoding::wire_type::WireType::LengthDelimited, wire_type).and_then(|()| ::velto::encoding::btree_map::merge_closed(::velto::encoding::string::merge, ::velto::encoding::int32::merge, Color::default() as i32, <Color>::is_valid, 4u32, &mut value, &mut self.unknown, buf, ctx)), stringify!(by_name))
            },
            5u32 | 6u32 if Pick::TAGS.contains(&tag) => {
                let mut value = &mut self.pick;
                in_field(Pick::merge_keeping_unknown(value, tag, wire_type, buf, ctx, &mut self.unknown), stringify!(pick))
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
        if self.plain != Color::default() as i32 {
            len += ::velto::encoding::int32::encoded_len(1u32, &self.plain);
        }
        if let ::core::option::Option::Some(ref value) = self.chosen {
            len += ::velto::encoding::int32::encoded_len(2u32, value);
        }
        len += ::velto::encoding::int32::encoded_len_packed_in(3u32, &self.history, lengths);
        len += ::velto::encoding::btree_map::encoded_len_with_default(::velto::encoding::string::encoded_len, ::velto::encoding::int32::encoded_len, &(Color::default() as i32), 4u32, &self.by_name);
        if let Some(ref oneof) = self.pick {
            len += oneof.encoded_len_in(lengths);
        }
        len += ::velto::UnknownFields::encoded_len(&self.unknown);
        len
    }
    fn clear(&mut self) {
        self.plain = Color::default() as i32;
        self.chosen = ::core::option::Option::None;
        self.history.clear();
        self.by_name.clear();
        self.pick = ::core::option::Option::None;
        ::velto::UnknownFields::clear(&mut self.unknown);
    }
}
impl ::core::default::Default for Swatch {
    fn default() -> Self {
        Swatch {
            plain: Color::default() as i32,
            chosen: ::core::option::Option::None,
            history: ::velto::alloc::vec::Vec::new(),
            by_name: ::core::default::Default::default(),
            pick: ::core::default::Default::default(),
            unknown: ::core::default::Default::default(),
        }
    }
}
impl ::core::fmt::Debug for Swatch {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Swatch));
        builder.field(stringify!(plain), &{ struct ScalarWrapper<'a>(&'a i32); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } ScalarWrapper(&self.plain) });
        builder.field(stringify!(chosen), &{ struct ScalarWrapper<'a>(&'a::core::option::Option<i32>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { struct Inner<'a>(&'a i32); impl<'a> ::core::fmt::Debug for Inner<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } ::core::fmt::Debug::fmt(&self.0 .as_ref().map(Inner), f) } } ScalarWrapper(&self.chosen) });
        builder.field(stringify!(history), &{ struct ScalarWrapper<'a>(&'a::velto::alloc::vec::Vec<i32>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let mut vec_builder = f.debug_list(); for v in self.0 { struct Inner<'a>(&'a i32); impl<'a> ::core::fmt::Debug for Inner<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } vec_builder.entry(&Inner(v)); } vec_builder.finish() } } ScalarWrapper(&self.history) });
        builder.field(stringify!(by_name), &{ struct MapWrapper<'a>(&'a::velto::alloc::collections::BTreeMap< ::velto::alloc::string::String, i32>); impl<'a> ::core::fmt::Debug for MapWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { #[allow(non_snake_case)] fn KeyWrapper<T>(v: T) -> T { v } struct ValueWrapper<'a>(&'a i32); impl<'a> ::core::fmt::Debug for ValueWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } let mut builder = f.debug_map(); for (k, v) in self.0 { builder.entry(&KeyWrapper(k), &ValueWrapper(v)); } builder.finish() } } MapWrapper(&self.by_name) });
        builder.field(stringify!(pick), & &self.pick);
        if ! ::velto::UnknownFields::is_empty(&self.unknown) {
            builder.field(stringify!(unknown), &self.unknown);
        }
        builder.finish()
    }
}
#[allow(dead_code)]
impl Swatch {
    #[doc = "Returns the enum value of `plain`, or the default if the field is set to an invalid enum value."]
    pub fn plain(&self) -> Color {
        ::core::convert::TryFrom::try_from(self.plain).unwrap_or(Color::default())
    }
    #[doc = "Sets `plain` to the provided enum value."]
    pub fn set_plain(&mut self, value: Color) {
        self.plain = value as i32;
    }
    #[doc = "Returns the enum value of `chosen`, or the default if the field is unset or set to an invalid enum value."]
    pub fn chosen(&self) -> Color {
        self.chosen.and_then(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() }).unwrap_or(Color::default())
    }
    #[doc = "Sets `chosen` to the provided enum value."]
    pub fn set_chosen(&mut self, value: Color) {
        self.chosen = ::core::option::Option::Some(value as i32);
    }
    #[doc = "Returns an iterator which yields the valid enum values contained in `history`."]
    pub fn history(&self) -> ::core::iter::FilterMap< ::core::iter::Cloned<::core::slice::Iter<i32>>, fn(i32) -> ::core::option::Option<Color>> {
        self.history.iter().cloned().filter_map(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() })
    }
    #[doc = "Appends the provided enum value to `history`."]
    pub fn push_history(&mut self, value: Color) {
        self.history.push(value as i32);
    }
    #[doc = "Returns the enum value for the corresponding key in `by_name`, or `None` if the entry does not exist or it is not a valid enum value."]
    pub fn get_by_name(&self, key: &str) -> ::core::option::Option<Color> {
        self.by_name.get(key).cloned().and_then(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() })
    }
    #[doc = "Inserts a key value pair into `by_name`."]
    pub fn insert_by_name(&mut self, key: ::velto::alloc::string::String, value: Color) -> ::core::option::Option<Color> {
        self.by_name.insert(key, value as i32).and_then(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() })
    }
}
const _: () = if !::velto::oneof_tags::same(&[5u32, 6u32], Pick::__VELTO_VARIANT_TAGS) {
    ::core::panic!("{}", ::velto::oneof_tags::Mismatch::new("message Swatch: oneof field pick lists tags 5, 6 but the variants of Pick carry tags ", Pick::__VELTO_VARIANT_TAGS).as_str())
};
// #[derive(Message)] on Loose
impl ::velto::Message for Loose {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        if let ::core::option::Option::Some(ref value) = self.chosen {
            ::velto::encoding::int32::encode(1u32, value, buf);
        }
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Loose);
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
                let mut value = &mut self.chosen;
                in_field(::velto::encoding::int32::merge_optional(wire_type, value, buf, ctx), stringify!(chosen))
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
        if let ::core::option::Option::Some(ref value) = self.chosen {
            len += ::velto::encoding::int32::encoded_len(1u32, value);
        }
        len
    }
    fn clear(&mut self) {
        self.chosen = ::core::option::Option::None;
    }
}
impl ::core::default::Default for Loose {
    fn default() -> Self {
        Loose {
            chosen: ::core::option::Option::None,
        }
    }
}
impl ::core::fmt::Debug for Loose {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Loose));
        builder.field(stringify!(chosen), &{ struct ScalarWrapper<'a>(&'a::core::option::Option<i32>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { struct Inner<'a>(&'a i32); impl<'a> ::core::fmt::Debug for Inner<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } ::core::fmt::Debug::fmt(&self.0 .as_ref().map(Inner), f) } } ScalarWrapper(&self.chosen) });
        builder.finish()
    }
}
#[allow(dead_code)]
impl Loose {
    #[doc = "Returns the enum value of `chosen`, or the default if the field is unset or set to an invalid enum value."]
    pub fn chosen(&self) -> Color {
        self.chosen.and_then(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() }).unwrap_or(Color::default())
    }
    #[doc = "Sets `chosen` to the provided enum value."]
    pub fn set_chosen(&mut self, value: Color) {
        self.chosen = ::core::option::Option::Some(value as i32);
    }
}
