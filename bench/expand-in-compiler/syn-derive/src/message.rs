//! The `Message` expansion: the frame of the four implementations around the fields' fragments.

use proc_macro2::TokenStream;
use quote::quote;
use syn::{Data, DeriveInput, Fields};

use crate::scalar::Field;

/// velto's `Message`, `Default` and `Debug` implementations, and the accessors, for a struct
/// with named fields (or none).
pub fn expand(input: &DeriveInput) -> TokenStream {
    let Data::Struct(data) = &input.data else {
        panic!("Message can only be derived for a struct");
    };
    let Fields::Named(named) = &data.fields else {
        panic!("the benchmark's Message derive takes named fields only");
    };
    let name = &input.ident;
    let (impl_generics, type_generics, where_clause) = input.generics.split_for_impl();
    let mut fields = Vec::new();
    let mut inferred_tag = 1u32;
    for field in &named.named {
        let ident = field.ident.clone().expect("a named field");
        let record = Field::new(&field.attrs, inferred_tag);
        inferred_tag = record.tag.wrapping_add(1);
        fields.push((ident, record));
    }
    let declared = fields.clone();
    fields.sort_by_key(|(_, record)| record.tag);

    let encode = fields
        .iter()
        .map(|(ident, field)| field.encode(&quote!(self.#ident)));
    let name_const = (!fields.is_empty()).then(|| {
        quote! {
            const STRUCT_NAME: &'static str = stringify!(#name);
            #[inline]
            fn in_field(result: ::core::result::Result<(), ::velto::DecodeError>, field: &'static str)
                -> ::core::result::Result<(), ::velto::DecodeError> {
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
        }
    });
    let arms = fields.iter().map(|(ident, field)| {
        let tag = field.tag_literal();
        let merge = field.merge(&quote!(value));
        quote! {
            #tag => {
                let mut value = &mut self.#ident;
                in_field(#merge, stringify!(#ident))
            },
        }
    });
    let lengths = fields
        .iter()
        .map(|(ident, field)| field.add_encoded_len(&quote!(self.#ident)));
    let encoded_len = if fields.is_empty() {
        quote!(0)
    } else {
        quote!(let mut len = 0; #(#lengths)* len)
    };
    let clears = fields
        .iter()
        .map(|(ident, field)| field.clear(&quote!(self.#ident)));
    let defaults = fields.iter().map(|(ident, field)| {
        let value = field.default();
        quote!(#ident: #value,)
    });
    let debugs = declared.iter().map(|(ident, field)| {
        let wrapper = field.debug(&quote!(self.#ident));
        quote! {
            builder.field(stringify!(#ident), &#wrapper);
        }
    });
    let methods: Vec<TokenStream> = fields
        .iter()
        .filter_map(|(ident, field)| field.methods(ident))
        .collect();
    let accessors = (!methods.is_empty()).then(|| {
        quote! {
            #[allow(dead_code)]
            impl #impl_generics #name #type_generics #where_clause {
                #(#methods)*
            }
        }
    });
    quote! {
        impl #impl_generics ::velto::Message for #name #type_generics #where_clause {
            #[inline]
            fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
                self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
            }
            #[allow(unused_variables)]
            fn encode_raw_in(
                &self,
                buf: &mut impl ::velto::bytes::BufMut,
                lengths: &mut impl ::velto::encoding::length_cache::LengthSource
            ) {
                #(#encode)*
            }
            #[allow(unused_variables)]
            fn merge_field(
                &mut self,
                tag: u32,
                wire_type: ::velto::encoding::wire_type::WireType,
                buf: &mut impl ::velto::bytes::Buf,
                ctx: ::velto::encoding::DecodeContext,
            ) -> ::core::result::Result<(), ::velto::DecodeError> {
                #name_const
                match tag {
                    #(#arms)*
                    _ => ::velto::encoding::skip_field(wire_type, tag, buf, ctx),
                }
            }
            #[inline]
            fn encoded_len(&self) -> usize {
                self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
            }
            #[inline]
            #[allow(unused_variables)]
            fn encoded_len_in(
                &self,
                lengths: &mut impl ::velto::encoding::length_cache::LengthSink
            ) -> usize {
                #encoded_len
            }
            fn clear(&mut self) {
                #(#clears;)*
            }
        }
        impl #impl_generics ::core::default::Default for #name #type_generics #where_clause {
            fn default() -> Self {
                #name {
                    #(#defaults)*
                }
            }
        }
        impl #impl_generics ::core::fmt::Debug for #name #type_generics #where_clause {
            fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
                let mut builder = f.debug_struct(stringify!(#name));
                #(#debugs)*
                builder.finish()
            }
        }
        #accessors
    }
}
