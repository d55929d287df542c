// #[derive(Message)] on Node
impl ::velto::Message for Node {
    #[inline]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
    }
    #[allow(unused_variables)]
    fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut, lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        if let Some(ref msg) = self.leaf {
            ::velto::encoding::message::encode_in(1u32, msg, buf, lengths);
        }
        if let Some(ref msg) = self.maybe {
            ::velto::encoding::message::encode_in(2u32, msg, buf, lengths);
        }
        ::velto::encoding::message::encode_in(3u32, &self.head, buf, lengths);
        for msg in &self.leaves {
            ::velto::encoding::message::encode_in(4u32, msg, buf, lengths);
        }
        if let Some(ref msg) = self.next {
            ::velto::encoding::message::encode_in(5u32, msg, buf, lengths);
        }
        if let Some(ref msg) = self.stamp {
            ::velto::encoding::group::encode_in(10u32, msg, buf, lengths);
        }
        ::velto::encoding::group::encode_in(11u32, &self.seal, buf, lengths);
        for msg in &self.stamps {
            ::velto::encoding::group::encode_in(12u32, msg, buf, lengths);
        }
        if let Some(ref msg) = self.legacy {
            ::velto::encoding::group::encode_in(13u32, msg, buf, lengths);
        }
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Node);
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
                let mut value = &mut self.leaf;
                in_field(::velto::encoding::message::merge(wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx), stringify!(leaf))
            },
            2u32 => {
                let mut value = &mut self.maybe;
                in_field(::velto::encoding::message::merge(wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx), stringify!(maybe))
            },
            3u32 => {
                let mut value = &mut self.head;
                in_field(::velto::encoding::message::merge(wire_type, value, buf, ctx), stringify!(head))
            },
            4u32 => {
                let mut value = &mut self.leaves;
                in_field({ ::velto::encoding::reserve_run(tag, value, buf, ctx); ::velto::encoding::message::merge_repeated(wire_type, value, buf, ctx) }, stringify!(leaves))
            },
            5u32 => {
                let mut value = &mut self.next;
                in_field(::velto::encoding::message::merge(wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx), stringify!(next))
            },
            10u32 => {
                let mut value = &mut self.stamp;
                in_field(::velto::encoding::group::merge(tag, wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx), stringify!(stamp))
            },
            11u32 => {
                let mut value = &mut self.seal;
                in_field(::velto::encoding::group::merge(tag, wire_type, value, buf, ctx), stringify!(seal))
            },
            12u32 => {
                let mut value = &mut self.stamps;
                in_field(::velto::encoding::group::merge_repeated(tag, wire_type, value, buf, ctx), stringify!(stamps))
            },
            13u32 => {
                let mut value = &mut self.legacy;
                in_field(::velto::encoding::group::merge(tag, wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx), stringify!(legacy))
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
        if let Some(ref msg) = self.leaf {
            len += ::velto::encoding::message::encoded_len_in(1u32, msg, lengths);
        }
        if let Some(ref msg) = self.maybe {
            len += ::velto::encoding::message::encoded_len_in(2u32, msg, lengths);
        }
        len += ::velto::encoding::message::encoded_len_in(3u32, &self.head, lengths);
        len += ::velto::encoding::message::encoded_len_repeated_in(4u32, &self.leaves, lengths);
        if let Some(ref msg) = self.next {
            len += ::velto::encoding::message::encoded_len_in(5u32, msg, lengths);
        }
        if let Some(ref msg) = self.stamp {
            len += ::velto::encoding::group::encoded_len_in(10u32, msg, lengths);
        }
        len += ::velto::encoding::group::encoded_len_in(11u32, &self.seal, lengths);
        len += ::velto::encoding::group::encoded_len_repeated_in(12u32, &self.stamps, lengths);
        if let Some(ref msg) = self.legacy {
            len += ::velto::encoding::group::encoded_len_in(13u32, msg, lengths);
        }
        len
    }
    fn clear(&mut self) {
        self.leaf = ::core::option::Option::None;
        self.maybe = ::core::option::Option::None;
        self.head.clear();
        self.leaves.clear();
        self.next = ::core::option::Option::None;
        self.stamp = ::core::option::Option::None;
        self.seal.clear();
        self.stamps.clear();
        self.legacy = ::core::option::Option::None;
    }
}
impl ::core::default::Default for Node {
    fn default() -> Self {
        Node {
            leaf: ::core::default::Default::default(),
            maybe: ::core::default::Default::default(),
            head: ::core::default::Default::default(),
            leaves: ::core::default::Default::default(),
            next: ::core::default::Default::default(),
            stamp: ::core::default::Default::default(),
            seal: ::core::default::Default::default(),
            stamps: ::core::default::Default::default(),
            legacy: ::core::default::Default::default(),
        }
    }
}
impl ::core::fmt::Debug for Node {
    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.debug_struct(stringify!(Node));
        builder.field(stringify!(leaf), & &self.leaf);
        builder.field(stringify!(maybe), & &self.maybe);
        builder.field(stringify!(head), & &self.head);
        builder.field(stringify!(leaves), & &self.leaves);
        builder.field(stringify!(next), & &self.next);
        builder.field(stringify!(stamp), & &self.stamp);
        builder.field(stringify!(seal), & &self.seal);
        builder.field(stringify!(stamps), & &self.stamps);
        builder.field(stringify!(legacy), & &self.legacy);
        builder.finish()
    }
}
