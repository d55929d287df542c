// #[derive(Message)] on Node
impl ::velto::Message for Node {
    #[allow(unused_variables)]
    fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        if let Some(ref msg) = self.leaf {
            ::velto::encoding::message::encode(1u32, msg, buf);
        }
        if let Some(ref msg) = self.maybe {
            ::velto::encoding::message::encode(2u32, msg, buf);
        }
        ::velto::encoding::message::encode(3u32, &self.head, buf);
        for msg in &self.leaves {
            ::velto::encoding::message::encode(4u32, msg, buf);
        }
        if let Some(ref msg) = self.next {
            ::velto::encoding::message::encode(5u32, msg, buf);
        }
        if let Some(ref msg) = self.stamp {
            ::velto::encoding::group::encode(10u32, msg, buf);
        }
        ::velto::encoding::group::encode(11u32, &self.seal, buf);
        for msg in &self.stamps {
            ::velto::encoding::group::encode(12u32, msg, buf);
        }
        if let Some(ref msg) = self.legacy {
            ::velto::encoding::group::encode(13u32, msg, buf);
        }
    }
    #[allow(unused_variables)]
    fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,) -> ::core::result::Result<(), ::velto::DecodeError> {
        const STRUCT_NAME: &'static str = stringify!(Node);
        match tag {
            1u32 => {
                let mut value = &mut self.leaf;
                ::velto::encoding::message::merge(wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(leaf)); error })
            },
            2u32 => {
                let mut value = &mut self.maybe;
                ::velto::encoding::message::merge(wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(maybe)); error })
            },
            3u32 => {
                let mut value = &mut self.head;
                ::velto::encoding::message::merge(wire_type, value, buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(head)); error })
            },
            4u32 => {
                let mut value = &mut self.leaves;
                ::velto::encoding::message::merge_repeated(wire_type, value, buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(leaves)); error })
            },
            5u32 => {
                let mut value = &mut self.next;
                ::velto::encoding::message::merge(wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(next)); error })
            },
            10u32 => {
                let mut value = &mut self.stamp;
                ::velto::encoding::group::merge(tag, wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(stamp)); error })
            },
            11u32 => {
                let mut value = &mut self.seal;
                ::velto::encoding::group::merge(tag, wire_type, value, buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(seal)); error })
            },
            12u32 => {
                let mut value = &mut self.stamps;
                ::velto::encoding::group::merge_repeated(tag, wire_type, value, buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(stamps)); error })
            },
            13u32 => {
                let mut value = &mut self.legacy;
                ::velto::encoding::group::merge(tag, wire_type, value.get_or_insert_with(::core::default::Default::default), buf, ctx).map_err(|mut error| { error.push(STRUCT_NAME, stringify!(legacy)); error })
            },
            _ => ::velto::encoding::skip_field(wire_type, tag, buf, ctx),
        }
    }
    #[inline]
    fn encoded_len(&self) -> usize {
        let mut len = 0;
        len += self.leaf.as_ref().map_or(0, |msg| ::velto::encoding::message::encoded_len(1u32, msg));
        len += self.maybe.as_ref().map_or(0, |msg| ::velto::encoding::message::encoded_len(2u32, msg));
        len += ::velto::encoding::message::encoded_len(3u32, &self.head);
        len += ::velto::encoding::message::encoded_len_repeated(4u32, &self.leaves);
        len += self.next.as_ref().map_or(0, |msg| ::velto::encoding::message::encoded_len(5u32, msg));
        len += self.stamp.as_ref().map_or(0, |msg| ::velto::encoding::group::encoded_len(10u32, msg));
        len += ::velto::encoding::group::encoded_len(11u32, &self.seal);
        len += ::velto::encoding::group::encoded_len_repeated(12u32, &self.stamps);
        len += self.legacy.as_ref().map_or(0, |msg| ::velto::encoding::group::encoded_len(13u32, msg));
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
        let builder = {
            let wrapper = &self.leaf;
            builder.field(stringify!(leaf), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.maybe;
            builder.field(stringify!(maybe), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.head;
            builder.field(stringify!(head), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.leaves;
            builder.field(stringify!(leaves), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.next;
            builder.field(stringify!(next), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.stamp;
            builder.field(stringify!(stamp), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.seal;
            builder.field(stringify!(seal), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.stamps;
            builder.field(stringify!(stamps), &wrapper)
        };
        ;
        let builder = {
            let wrapper = &self.legacy;
            builder.field(stringify!(legacy), &wrapper)
        };
        ;
        builder.finish()
    }
}
