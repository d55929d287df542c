// #[derive(Message)] on Sample
impl ::velto::Message for Sample {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        if self.count != 0i32 {
            ::velto::encoding::int32::encode(1u32, &self.count, buf);
        }
        if ::core::primitive::f32::to_bits(self.ratio) != ::core::primitive::f32::to_bits(0.0f32) {
            ::velto::encoding::float::encode(2u32, &self.ratio, buf);
        }
        if ::core::primitive::f64::to_bits(self.level) != ::core::primitive::f64::to_bits(-1.5f64) {
            ::velto::encoding::double::encode(3u32, &self.level, buf);
        }
        if let ::core::option::Option::Some(ref value) = self.label {
            ::velto::encoding::string::encode(4u32, value, buf);
        }
        ::velto::encoding::sint64::encode(5u32, &self.offset, buf);
        ::velto::encoding::uint32::encode_packed_in(6u32, &self.counts, buf, lengths);
        ::velto::encoding::fixed64::encode_repeated(7u32, &self.stamps, buf);
        ::velto::encoding::string::encode_repeated(8u32, &self.names, buf);
        ::velto::encoding::bytes::encode_repeated(9u32, &self.chunks, buf);
        if self.raw != b"\0ab" as &[u8] {
            ::velto::encoding::bytes::encode(10u32, &self.raw, buf);
        }
        if let ::core::option::Option::Some(ref value) = self.flag {
            ::velto::encoding::bool::encode(20u32, value, buf);
        }
        if self.color != Color::Blue as i32 {
            ::velto::encoding::int32::encode(21u32, &self.color, buf);
        }
        if let ::core::option::Option::Some(ref value) = self.r#type {
            ::velto::encoding::int32::encode(22u32, value, buf);
        }
        ::velto::encoding::int32::encode_packed_in(23u32, &self.palette, buf, lengths);
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Sample);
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
                let mut value = &mut self.count;
                in_field(::velto::encoding::int32::merge(wire_type, value, buf, ctx), stringify!(count))
            },
            2u32 => {
                let mut value = &mut self.ratio;
                in_field(::velto::encoding::float::merge(wire_type, value, buf, ctx), stringify!(ratio))
            },
            3u32 => {
                let mut value = &mut self.level;
                in_field(::velto::encoding::double::merge(wire_type, value, buf, ctx), stringify!(level))
            },
            4u32 => {
                let mut value = &mut self.label;
                in_field(::velto::encoding::string::merge_optional(wire_type, value, buf, ctx), stringify!(label))
            },
            5u32 => {
                let mut value = &mut self.offset;
                in_field(::velto::encoding::sint64::merge(wire_type, value, buf, ctx), stringify!(offset))
            },
            6u32 => {
                let mut value = &mut self.counts;
                in_field(::velto::encoding::uint32::merge_repeated(wire_type, value, buf, ctx), stringify!(counts))
            },
            7u32 => {
                let mut value = &mut self.stamps;
                in_field({ ::velto::encoding::fixed64::merge_repeated(wire_type, value, buf, ctx) }, stringify!(stamps))
            },
            8u32 => {
                let mut value = &mut self.names;
                in_field({ ::velto::encoding::reserve_run(tag, value, buf, ctx); ::velto::encoding::string::merge_repeated(wire_type, value, buf, ctx) }, stringify!(names))
            },
            9u32 => {
                let mut value = &mut self.chunks;
                in_field({ ::velto::encoding::reserve_run(tag, value, buf, ctx); ::velto::encoding::bytes::merge_repeated(wire_type, value, buf, ctx) }, stringify!(chunks))
            },
            10u32 => {
                let mut value = &mut self.raw;
                in_field(::velto::encoding::bytes::merge(wire_type, value, buf, ctx), stringify!(raw))
            },
            20u32 => {
                let mut value = &mut self.flag;
                in_field(::velto::encoding::bool::merge_optional(wire_type, value, buf, ctx), stringify!(flag))
            },
            21u32 => {
                let mut value = &mut self.color;
                in_field(::velto::encoding::int32::merge(wire_type, value, buf, ctx), stringify!(color))
            },
            22u32 => {
                let mut value = &mut self.r#type;
                in_field(::velto::encoding::int32::merge_optional(wire_type, value, buf, ctx), stringify!(r#type))
            },
            23u32 => {
                let mut value = &mut self.palette;
                in_field(::velto::encoding::int32::merge_repeated(wire_type, value, buf, ctx), stringify!(palette))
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
        if self.count != 0i32 {
            len += ::velto::encoding::int32::encoded_len(1u32, &self.count);
        }
        if ::core::primitive::f32::to_bits(self.ratio) != ::core::primitive::f32::to_bits(0.0f32) {
            len += ::velto::encoding::float::encoded_len(2u32, &self.ratio);
        }
        if ::core::primitive::f64::to_bits(self.level) != ::core::primitive::f64::to_bits(-1.5f64) {
            len += ::velto::encoding::double::encoded_len(3u32, &self.level);
        }
        if let ::core::option::Option::Some(ref value) = self.label {
            len += ::velto::encoding::string::encoded_len(4u32, value);
        }
        len += ::velto::encoding::sint64::encoded_len(5u32, &self.offset);
        len += ::velto::encoding::uint32::encoded_len_packed_in(6u32, &self.counts, lengths);
        len += ::velto::encoding::fixed64::encoded_len_repeated(7u32, &self.stamps);
        len += ::velto::encoding::string::encoded_len_repeated(8u32, &self.names);
        len += ::velto::encoding::bytes::encoded_len_repeated(9u32, &self.chunks);
        if self.raw != b"\0ab" as &[u8] {
            len += ::velto::encoding::bytes::encoded_len(10u32, &self.raw);
        }
        if let ::core::option::Option::Some(ref value) = self.flag {
            len += ::velto::encoding::bool::encoded_len(20u32, value);
        }
        if self.color != Color::Blue as i32 {
            len += ::velto::encoding::int32::encoded_len(21u32, &self.color);
        }
        if let ::core::option::Option::Some(ref value) = self.r#type {
            len += ::velto::encoding::int32::encoded_len(22u32, value);
        }
        len += ::velto::encoding::int32::encoded_len_packed_in(23u32, &self.palette, lengths);
        len
    }
    fn clear(&mut self) {
        self.count = 0i32;
        self.ratio = 0.0f32;
        self.level = -1.5f64;
        self.label = ::core::option::Option::None;
        self.offset = -5i64;
        self.counts.clear();
        self.stamps.clear();
        self.names.clear();
        self.chunks.clear();
        self.raw = b"\0ab".as_ref().into();
        self.flag = ::core::option::Option::None;
        self.color = Color::Blue as i32;
        self.r#type = ::core::option::Option::None;
        self.palette.clear();
    }
}
impl ::core::default::Default for Sample {
    fn default() -> Self {
        Sample {
            count: 0i32,
            ratio: 0.0f32,
            level: -1.5f64,
            label: ::core::option::Option::None,
            offset: -5i64,
            counts: ::velto::alloc::vec::Vec::new(),
            stamps: ::velto::alloc::vec::Vec::new(),
            names: ::velto::alloc::vec::Vec::new(),
            chunks: ::velto::alloc::vec::Vec::new(),
            raw: b"\0ab".as_ref().into(),
            flag: ::core::option::Option::None,
            color: Color::Blue as i32,
            r#type: ::core::option::Option::None,
            palette: ::velto::alloc::vec::Vec::new(),
        }
    }
}
impl ::core::fmt::Debug for Sample {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Sample));
        builder.field(stringify!(count), & &self.count);
        builder.field(stringify!(ratio), & &self.ratio);
        builder.field(stringify!(level), & &self.level);
        builder.field(stringify!(label), &{ struct ScalarWrapper<'a>(&'a::core::option::Option< ::velto::alloc::string::String>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v } ::core::fmt::Debug::fmt(&self.0 .as_ref().map(Inner), f) } } ScalarWrapper(&self.label) });
        builder.field(stringify!(offset), & &self.offset);
        builder.field(stringify!(counts), &{ struct ScalarWrapper<'a>(&'a::velto::alloc::vec::Vec<u32>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let mut vec_builder = f.debug_list(); for v in self.0 { #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v } vec_builder.entry(&Inner(v)); } vec_builder.finish() } } ScalarWrapper(&self.counts) });
        builder.field(stringify!(stamps), &{ struct ScalarWrapper<'a>(&'a::velto::alloc::vec::Vec<u64>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let mut vec_builder = f.debug_list(); for v in self.0 { #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v } vec_builder.entry(&Inner(v)); } vec_builder.finish() } } ScalarWrapper(&self.stamps) });
        builder.field(stringify!(names), &{ struct ScalarWrapper<'a>(&'a::velto::alloc::vec::Vec< ::velto::alloc::string::String>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let mut vec_builder = f.debug_list(); for v in self.0 { #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v } vec_builder.entry(&Inner(v)); } vec_builder.finish() } } ScalarWrapper(&self.names) });
        builder.field(stringify!(chunks), &{ struct ScalarWrapper<'a>(&'a::velto::alloc::vec::Vec< ::velto::bytes::Bytes>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let mut vec_builder = f.debug_list(); for v in self.0 { #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v } vec_builder.entry(&Inner(v)); } vec_builder.finish() } } ScalarWrapper(&self.chunks) });
        builder.field(stringify!(raw), & &self.raw);
        builder.field(stringify!(flag), &{ struct ScalarWrapper<'a>(&'a::core::option::Option<bool>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v } ::core::fmt::Debug::fmt(&self.0 .as_ref().map(Inner), f) } } ScalarWrapper(&self.flag) });
        builder.field(stringify!(color), &{ struct ScalarWrapper<'a>(&'a i32); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } ScalarWrapper(&self.color) });
        builder.field(stringify!(r#type), &{ struct ScalarWrapper<'a>(&'a::core::option::Option<i32>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { struct Inner<'a>(&'a i32); impl<'a> ::core::fmt::Debug for Inner<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } ::core::fmt::Debug::fmt(&self.0 .as_ref().map(Inner), f) } } ScalarWrapper(&self.r#type) });
        builder.field(stringify!(palette), &{ struct ScalarWrapper<'a>(&'a::velto::alloc::vec::Vec<i32>); impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let mut vec_builder = f.debug_list(); for v in self.0 { struct Inner<'a>(&'a i32); impl<'a> ::core::fmt::Debug for Inner<'a> { fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { let res: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(*self.0); match res { Err(_) => ::core::fmt::Debug::fmt(&self.0, f), Ok(en) => ::core::fmt::Debug::fmt(&en, f), } } } vec_builder.entry(&Inner(v)); } vec_builder.finish() } } ScalarWrapper(&self.palette) });
        builder.finish()
    }
}
#[allow(dead_code)]
impl Sample {
    #[doc = "Returns the value of `label`, or the default value if `label` is unset."]
    pub fn label(&self) -> &str {
        match self.label {
            ::core::option::Option::Some(ref val) => &val[..],
            ::core::option::Option::None => "none",
        }
    }
    #[doc = "Returns the value of `flag`, or the default value if `flag` is unset."]
    pub fn flag(&self) -> bool {
        match self.flag {
            ::core::option::Option::Some(val) => val,
            ::core::option::Option::None => false,
        }
    }
    #[doc = "Returns the enum value of `color`, or the default if the field is set to an invalid enum value."]
    pub fn color(&self) -> Color {
        ::core::convert::TryFrom::try_from(self.color).unwrap_or(Color::Blue)
    }
    #[doc = "Sets `color` to the provided enum value."]
    pub fn set_color(&mut self, value: Color) {
        self.color = value as i32;
    }
    #[doc = "Returns the enum value of `type`, or the default if the field is unset or set to an invalid enum value."]
    pub fn r#type(&self) -> Color {
        self.r#type.and_then(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() }).unwrap_or(Color::default())
    }
    #[doc = "Sets `type` to the provided enum value."]
    pub fn set_type(&mut self, value: Color) {
        self.r#type = ::core::option::Option::Some(value as i32);
    }
    #[doc = "Returns an iterator which yields the valid enum values contained in `palette`."]
    pub fn palette(&self) -> ::core::iter::FilterMap< ::core::iter::Cloned<::core::slice::Iter<i32>>, fn(i32) -> ::core::option::Option<Color>> {
        self.palette.iter().cloned().filter_map(|x| { let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x); result.ok() })
    }
    #[doc = "Appends the provided enum value to `palette`."]
    pub fn push_palette(&mut self, value: Color) {
        self.palette.push(value as i32);
    }
}
