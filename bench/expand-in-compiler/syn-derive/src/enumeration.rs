//! The `Enumeration` expansion.

use proc_macro2::TokenStream;
use quote::quote;
use syn::{Data, DeriveInput, Fields};

/// The four items velto generates for a field-less enum whose variants have discriminants.
pub fn expand(input: &DeriveInput) -> TokenStream {
    let Data::Enum(data) = &input.data else {
        panic!("Enumeration can only be derived for an enum");
    };
    let name = &input.ident;
    let (impl_generics, type_generics, where_clause) = input.generics.split_for_impl();
    let mut variants = Vec::new();
    let mut discriminants = Vec::new();
    for variant in &data.variants {
        assert!(
            matches!(variant.fields, Fields::Unit),
            "Enumeration variants may not have fields"
        );
        let (_, discriminant) = variant
            .discriminant
            .as_ref()
            .expect("Enumeration variants must have a discriminant");
        variants.push(&variant.ident);
        discriminants.push(discriminant);
    }
    let first = variants
        .first()
        .expect("Enumeration must have at least one variant");
    let is_valid_doc = format!("Returns `true` if `value` is a variant of `{name}`.");
    let from_i32_doc =
        format!("Converts an `i32` to a `{name}`, or `None` if `value` is not a valid variant.");
    quote! {
        impl #impl_generics #name #type_generics #where_clause {
            #[doc = #is_valid_doc]
            pub fn is_valid(value: i32) -> bool {
                match value {
                    #(#discriminants => true,)*
                    _ => false,
                }
            }
            #[deprecated = "Use the TryFrom<i32> implementation instead"]
            #[doc = #from_i32_doc]
            pub fn from_i32(value: i32) -> ::core::option::Option<#name> {
                match value {
                    #(#discriminants => ::core::option::Option::Some(#name::#variants),)*
                    _ => ::core::option::Option::None,
                }
            }
        }
        impl #impl_generics ::core::default::Default for #name #type_generics #where_clause {
            fn default() -> #name {
                #name::#first
            }
        }
        impl #impl_generics ::core::convert::From::<#name #type_generics> for i32 #where_clause {
            fn from(value: #name) -> i32 {
                value as i32
            }
        }
        impl #impl_generics ::core::convert::TryFrom::<i32> for #name #type_generics #where_clause {
            type Error = ::velto::UnknownEnumValue;
            fn try_from(value: i32) -> ::core::result::Result<#name, ::velto::UnknownEnumValue> {
                match value {
                    #(#discriminants => ::core::result::Result::Ok(#name::#variants),)*
                    _ => ::core::result::Result::Err(::velto::UnknownEnumValue(value)),
                }
            }
        }
    }
}
