// #[derive(Message)] on Inventory
impl ::velto::Message for Inventory {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        ::velto::encoding::hash_map::encode(::velto::encoding::string::encode, ::velto::encoding::string::encoded_len, ::velto::encoding::sint64::encode, ::velto::encoding::sint64::encoded_len, 1u32, &self.counts, buf);
        ::velto::encoding::btree_map::encode(::velto::encoding::uint32::encode, ::velto::encoding::uint32::encoded_len, ::velto::encoding::message::encode, ::velto::encoding::message::encoded_len, 2u32, &self.items, buf);
        ::velto::encoding::hash_map::encode_with_default(::velto::encoding::string::encode, ::velto::encoding::string::encoded_len, ::velto::encoding::int32::encode, ::velto::encoding::int32::encoded_len, &(Color::default() as i32), 3u32, &self.colors, buf);
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Inventory);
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
                let mut value = &mut self.counts;
                in_field(::velto::encoding::wire_type::check_wire_type(::velto::encoding::wire_type::WireType::LengthDelimited, wire_type).and_then(|()| { ::velto::encoding::hash_map::reserve_run(1u32, &mut value, buf, ctx); ::velto::encoding::hash_map::merge(::velto::encoding::string::merge, ::velto::encoding::sint64::merge, &mut value, buf, ctx) }), stringify!(counts))
            },
            2u32 => {
                let mut value = &mut self.items;
                in_field(::velto::encoding::wire_type::check_wire_type(::velto::encoding::wire_type::WireType::LengthDelimited, wire_type).and_then(|()| { ::velto::encoding::btree_map::reserve_run(2u32, &mut value, buf, ctx); ::velto::encoding::btree_map::merge(::velto::encoding::uint32::merge, ::velto::encoding::message::merge, &mut value, buf, ctx) }), stringify!(items))
            },
            3u32 => {
                let mut value = &mut self.colors;
                in_field(::velto::encoding::wire_type::check_wire_type(::velto::encoding::wire_type::WireType::LengthDelimited, wire_type).and_then(|()| { ::velto::encoding::hash_map::reserve_run(3u32, &mut value, buf, ctx); ::velto::encoding::hash_map::merge_with_default(::velto::encoding::string::merge, ::velto::encoding::int32::merge, Color::default() as i32, &mut value, buf, ctx) }), stringify!(colors))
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
        len += ::velto::encoding::hash_map::encoded_len(::velto::encoding::string::encoded_len, ::velto::encoding::sint64::encoded_len, 1u32, &self.counts);
        len += ::velto::encoding::btree_map::encoded_len(::velto::encoding::uint32::encoded_len, ::velto::encoding::message::encoded_len, 2u32, &self.items);
        len += ::velto::encoding::hash_map::encoded_len_with_default(::velto::encoding::string::encoded_len, ::velto::encoding::int32::encoded_len, &(Color::default() as i32), 3u32, &self.colors);
        len
    }
    fn clear(&mut self) {
        self.counts.clear();
        self.items.clear();
        self.colors.clear();
    }
}
impl ::core::default::Default for Inventory {
    fn default() -> Self {
        Inventory {
            counts: ::core::default::Default::default(),
            items: ::core::default::Default::default(),
            colors: ::core::default::Default::default(),
        }
    }
}
impl ::core::fmt::Debug for Inventory {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Inventory));
        builder.field(stringify!(counts), &{ struct MapWrapper<'a>(&'a::std::collections::HashMap< ::velto::alloc::string::String, i64>); impl<'a> ::core::fmt::Debug for MapWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { #[allow(non_snake_case)] fn KeyWrapper<T>(v: T) -> T { v } #[allow(non_snake_case)] fn ValueWrapper<T>(v: T) -> T { v } let mut builder = f.debug_map(); for (k, v) in self.0 { builder.entry(&KeyWrapper(k), &ValueWrapper(v)); } builder.finish() } } MapWrapper(&self.counts) });
        builder.field(stringify!(items), &{ struct MapWrapper<'a, V: 'a>(&'a::velto::alloc::collections::BTreeMap<u32, V>); impl<'a, V> ::core::fmt::Debug for MapWrapper<'a, V> where V: ::core::fmt::Debug + 'a { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { #[allow(non_snake_case)] fn KeyWrapper<T>(v: T) -> T { v } fn ValueWrapper<T>(v: T) -> T { v } let mut builder = f.debug_map(); for (k, v) in self.0 { builder.entry(&KeyWrapper(k), &ValueWrapper(v)); } builder.finish() } } MapWrapper(&self.items) });
        builder.field(stringify!(colors), &{ struct MapWrapper<'a>(&'a::std::collections::HashMap< ::velto::alloc::string::String, i32>); impl<'a> ::core::fmt::Debug for MapWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { #[allow(non_snake_case)] fn KeyWrapper<T>(v: T) -> T { v } struct ValueWrapper<'a>(&'a i32); impl<'a> ::core::fmt::Debug for ValueWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } let mut builder = f.debug_map(); for (k, v) in self.0 { builder.entry(&KeyWrapper(k), &ValueWrapper(v)); } builder.finish() } } MapWrapper(&self.colors) });
        builder.finish()
    }
}
#[allow(dead_code)]
impl Inventory {
    #[doc = "Returns the enum value for the corresponding key in `colors`, or `None` if the entry does not exist or it is not a valid enum value."]
    pub fn get_colors(&self, key: &str) -> ::core::option::Option<Color> {
        self.colors.get(key).cloned().and_then(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() })
    }
    #[doc = "Inserts a key value pair into `colors`."]
    pub fn insert_colors(&mut self, key: ::velto::alloc::string::String, value: Color) -> ::core::option::Option<Color> {
        self.colors.insert(key, value as i32).and_then(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() })
    }
}
