//! Scalar fields: the attribute items read with syn, and the fragments velto generates for
//! them, built with quote.

use proc_macro2::{Span, TokenStream};
use quote::{format_ident, quote, ToTokens};
use syn::punctuated::Punctuated;
use syn::{Attribute, Expr, Ident, Lit, LitByteStr, LitFloat, LitInt, LitStr, Meta, Token};

/// A scalar type word of the attribute language.
#[derive(Clone)]
pub enum Ty {
    Double,
    Float,
    Int32,
    Int64,
    Uint32,
    Uint64,
    Sint32,
    Sint64,
    Fixed32,
    Fixed64,
    Sfixed32,
    Sfixed64,
    Bool,
    String,
    Bytes { shared: bool },
    Enumeration(syn::Path),
}

impl Ty {
    fn from_word(word: &str) -> Option<Ty> {
        Some(match word {
            "double" => Ty::Double,
            "float" => Ty::Float,
            "int32" => Ty::Int32,
            "int64" => Ty::Int64,
            "uint32" => Ty::Uint32,
            "uint64" => Ty::Uint64,
            "sint32" => Ty::Sint32,
            "sint64" => Ty::Sint64,
            "fixed32" => Ty::Fixed32,
            "fixed64" => Ty::Fixed64,
            "sfixed32" => Ty::Sfixed32,
            "sfixed64" => Ty::Sfixed64,
            "bool" => Ty::Bool,
            "string" => Ty::String,
            "bytes" => Ty::Bytes { shared: false },
            _ => return None,
        })
    }

    /// The runtime's encoding module for the type.
    fn module(&self) -> Ident {
        let name = match self {
            Ty::Double => "double",
            Ty::Float => "float",
            Ty::Int32 | Ty::Enumeration(_) => "int32",
            Ty::Int64 => "int64",
            Ty::Uint32 => "uint32",
            Ty::Uint64 => "uint64",
            Ty::Sint32 => "sint32",
            Ty::Sint64 => "sint64",
            Ty::Fixed32 => "fixed32",
            Ty::Fixed64 => "fixed64",
            Ty::Sfixed32 => "sfixed32",
            Ty::Sfixed64 => "sfixed64",
            Ty::Bool => "bool",
            Ty::String => "string",
            Ty::Bytes { .. } => "bytes",
        };
        Ident::new(name, Span::call_site())
    }

    /// The owned Rust type of one value.
    fn rust_type(&self) -> TokenStream {
        match self {
            Ty::Double => quote!(f64),
            Ty::Float => quote!(f32),
            Ty::Int32 | Ty::Sint32 | Ty::Sfixed32 | Ty::Enumeration(_) => quote!(i32),
            Ty::Int64 | Ty::Sint64 | Ty::Sfixed64 => quote!(i64),
            Ty::Uint32 | Ty::Fixed32 => quote!(u32),
            Ty::Uint64 | Ty::Fixed64 => quote!(u64),
            Ty::Bool => quote!(bool),
            Ty::String => quote!(::velto::alloc::string::String),
            Ty::Bytes { shared: false } => quote!(::velto::alloc::vec::Vec<u8>),
            Ty::Bytes { shared: true } => quote!(::velto::bytes::Bytes),
        }
    }

    /// The type in which an accessor returns one value.
    fn rust_ref_type(&self) -> TokenStream {
        match self {
            Ty::String => quote!(&str),
            Ty::Bytes { .. } => quote!(&[u8]),
            other => other.rust_type(),
        }
    }

    fn is_numeric(&self) -> bool {
        !matches!(self, Ty::String | Ty::Bytes { .. })
    }
}

/// A field's default value.
#[derive(Clone)]
pub enum DefaultValue {
    F64(f64),
    F32(f32),
    I32(i32),
    I64(i64),
    U32(u32),
    U64(u64),
    Bool(bool),
    String(String),
    Bytes(Vec<u8>),
    Enumeration(TokenStream),
    Path(TokenStream),
}

impl DefaultValue {
    /// The default of a type without a `default` attribute.
    fn new(ty: &Ty) -> DefaultValue {
        match ty {
            Ty::Double => DefaultValue::F64(0.0),
            Ty::Float => DefaultValue::F32(0.0),
            Ty::Int32 | Ty::Sint32 | Ty::Sfixed32 => DefaultValue::I32(0),
            Ty::Int64 | Ty::Sint64 | Ty::Sfixed64 => DefaultValue::I64(0),
            Ty::Uint32 | Ty::Fixed32 => DefaultValue::U32(0),
            Ty::Uint64 | Ty::Fixed64 => DefaultValue::U64(0),
            Ty::Bool => DefaultValue::Bool(false),
            Ty::String => DefaultValue::String(String::new()),
            Ty::Bytes { .. } => DefaultValue::Bytes(Vec::new()),
            Ty::Enumeration(path) => DefaultValue::Enumeration(quote!(#path::default())),
        }
    }

    /// The default written as `default = LITERAL`: the string form the benchmark uses, or a
    /// literal of the field's own kind.
    fn from_lit(ty: &Ty, lit: &Lit) -> DefaultValue {
        match lit {
            Lit::Str(text) if matches!(ty, Ty::String) => DefaultValue::String(text.value()),
            Lit::Str(text) => DefaultValue::from_text(ty, text.value().trim()),
            Lit::Int(int) => DefaultValue::from_text(ty, int.base10_digits()),
            Lit::Float(float) => DefaultValue::from_text(ty, float.base10_digits()),
            Lit::Bool(value) => DefaultValue::from_text(ty, &value.value.to_string()),
            Lit::ByteStr(bytes) => DefaultValue::Bytes(bytes.value()),
            _ => panic!("invalid default value"),
        }
    }

    fn from_text(ty: &Ty, text: &str) -> DefaultValue {
        match ty {
            Ty::Double => match text {
                "inf" => DefaultValue::Path(quote!(::core::f64::INFINITY)),
                "-inf" => DefaultValue::Path(quote!(::core::f64::NEG_INFINITY)),
                "nan" => DefaultValue::Path(quote!(::core::f64::NAN)),
                _ => DefaultValue::F64(number(text)),
            },
            Ty::Float => match text {
                "inf" => DefaultValue::Path(quote!(::core::f32::INFINITY)),
                "-inf" => DefaultValue::Path(quote!(::core::f32::NEG_INFINITY)),
                "nan" => DefaultValue::Path(quote!(::core::f32::NAN)),
                _ => DefaultValue::F32(number(text)),
            },
            Ty::Int32 | Ty::Sint32 | Ty::Sfixed32 => DefaultValue::I32(number(text)),
            Ty::Int64 | Ty::Sint64 | Ty::Sfixed64 => DefaultValue::I64(number(text)),
            Ty::Uint32 | Ty::Fixed32 => DefaultValue::U32(number(text)),
            Ty::Uint64 | Ty::Fixed64 => DefaultValue::U64(number(text)),
            Ty::Bool => DefaultValue::Bool(number(text)),
            Ty::String => DefaultValue::String(text.to_string()),
            Ty::Bytes { .. } => panic!("invalid default value: {text}"),
            Ty::Enumeration(path) => {
                let variant = Ident::new(text, Span::call_site());
                DefaultValue::Enumeration(quote!(#path::#variant))
            }
        }
    }

    /// The plain form: a suffixed literal, a string or byte-string literal, a path or the
    /// enumeration expression.
    fn plain(&self) -> TokenStream {
        match self {
            DefaultValue::F64(v) => signed(*v < 0.0, float_literal(v.abs(), "f64")),
            DefaultValue::F32(v) => signed(*v < 0.0, float_literal(f64::from(v.abs()), "f32")),
            DefaultValue::I32(v) => signed(*v < 0, int_literal(v.unsigned_abs().into(), "i32")),
            DefaultValue::I64(v) => signed(*v < 0, int_literal(v.unsigned_abs(), "i64")),
            DefaultValue::U32(v) => int_literal((*v).into(), "u32"),
            DefaultValue::U64(v) => int_literal(*v, "u64"),
            DefaultValue::Bool(v) => quote!(#v),
            DefaultValue::String(text) => LitStr::new(text, Span::call_site()).into_token_stream(),
            DefaultValue::Bytes(bytes) => {
                let literal = LitByteStr::new(bytes, Span::call_site());
                quote!(#literal as &[u8])
            }
            DefaultValue::Enumeration(tokens) | DefaultValue::Path(tokens) => tokens.clone(),
        }
    }

    /// The form compared with and assigned to a field.
    fn typed(&self) -> TokenStream {
        let plain = self.plain();
        match self {
            DefaultValue::Enumeration(_) => quote!(#plain as i32),
            _ => plain,
        }
    }

    /// The field's initial value.
    fn owned(&self) -> TokenStream {
        match self {
            DefaultValue::String(text) if text.is_empty() => {
                quote!(::velto::alloc::string::String::new())
            }
            DefaultValue::String(_) => {
                let plain = self.plain();
                quote!(#plain.into())
            }
            DefaultValue::Bytes(bytes) if bytes.is_empty() => {
                quote!(::core::default::Default::default())
            }
            DefaultValue::Bytes(bytes) => {
                let literal = LitByteStr::new(bytes, Span::call_site());
                quote!(#literal.as_ref().into())
            }
            _ => self.typed(),
        }
    }

    fn is_empty_text(&self) -> bool {
        match self {
            DefaultValue::String(text) => text.is_empty(),
            DefaultValue::Bytes(bytes) => bytes.is_empty(),
            _ => false,
        }
    }
}

/// A default's number, or the derive's panic.
fn number<T: std::str::FromStr>(text: &str) -> T {
    text.parse()
        .unwrap_or_else(|_| panic!("invalid default value: {text}"))
}

fn signed(negative: bool, magnitude: TokenStream) -> TokenStream {
    if negative {
        quote!(- #magnitude)
    } else {
        magnitude
    }
}

fn int_literal(value: u64, suffix: &str) -> TokenStream {
    LitInt::new(&format!("{value}{suffix}"), Span::call_site()).into_token_stream()
}

/// The shortest decimal text that reads back as `value`, with its suffix.
fn float_literal(value: f64, suffix: &str) -> TokenStream {
    let text = if suffix == "f32" {
        format!("{:?}", value as f32)
    } else {
        format!("{value:?}")
    };
    let text = text.strip_suffix(".0").unwrap_or(&text);
    LitFloat::new(&format!("{text}{suffix}"), Span::call_site()).into_token_stream()
}

/// Cardinality and presence of a scalar field.
#[derive(Clone)]
pub enum Kind {
    Plain(DefaultValue),
    Optional(DefaultValue),
    Required(DefaultValue),
    Repeated,
    Packed,
}

/// One scalar field of a message.
#[derive(Clone)]
pub struct Field {
    ty: Ty,
    kind: Kind,
    /// The field number.
    pub tag: u32,
}

impl Field {
    /// Reads the field's `#[velto(...)]` items; `inferred_tag` applies without a `tag` item.
    pub fn new(attrs: &[Attribute], inferred_tag: u32) -> Field {
        let mut ty = None;
        let mut label = None;
        let mut packed = None;
        let mut tag = None;
        let mut default = None;
        for attr in attrs.iter().filter(|attr| attr.path().is_ident("velto")) {
            let items = attr
                .parse_args_with(Punctuated::<Meta, Token![,]>::parse_terminated)
                .expect("velto attribute items");
            for item in items {
                match &item {
                    Meta::Path(path) => {
                        let word = path.get_ident().expect("a single word").to_string();
                        if let Some(found) = Ty::from_word(&word) {
                            ty = Some(found);
                        } else if word == "packed" {
                            packed = Some(true);
                        } else if matches!(word.as_str(), "optional" | "required" | "repeated") {
                            label = Some(word);
                        } else {
                            panic!("unknown attribute: {word}");
                        }
                    }
                    Meta::NameValue(pair) => {
                        let name = pair.path.get_ident().expect("a single name").to_string();
                        let Expr::Lit(value) = &pair.value else {
                            panic!("{name} takes a literal");
                        };
                        match (name.as_str(), &value.lit) {
                            ("tag", Lit::Str(text)) => {
                                tag = Some(text.value().parse().expect("tag"))
                            }
                            ("tag", Lit::Int(int)) => tag = Some(int.base10_parse().expect("tag")),
                            ("packed", Lit::Str(text)) => {
                                packed = Some(text.value().parse().expect("packed flag"))
                            }
                            ("packed", Lit::Bool(flag)) => packed = Some(flag.value),
                            ("default", lit) => default = Some(lit.clone()),
                            ("bytes", Lit::Str(text)) => {
                                ty = Some(Ty::Bytes {
                                    shared: text.value() == "bytes",
                                })
                            }
                            ("enumeration", Lit::Str(text)) => {
                                ty = Some(Ty::Enumeration(text.parse().expect("enumeration path")))
                            }
                            _ => panic!("unknown attribute: {name}"),
                        }
                    }
                    Meta::List(list) if list.path.is_ident("enumeration") => {
                        ty = Some(Ty::Enumeration(
                            list.parse_args().expect("enumeration path"),
                        ))
                    }
                    Meta::List(_) => panic!("unsupported attribute list"),
                }
            }
        }
        let ty = ty.expect("no type attribute");
        let value = match &default {
            Some(lit) => DefaultValue::from_lit(&ty, lit),
            None => DefaultValue::new(&ty),
        };
        let kind = match label.as_deref() {
            None => Kind::Plain(value),
            Some("optional") => Kind::Optional(value),
            Some("required") => Kind::Required(value),
            _ if packed.unwrap_or(ty.is_numeric()) => Kind::Packed,
            _ => Kind::Repeated,
        };
        Field {
            ty,
            kind,
            tag: tag.unwrap_or(inferred_tag),
        }
    }

    /// The tag as a `u32` literal.
    pub fn tag_literal(&self) -> TokenStream {
        int_literal(self.tag.into(), "u32")
    }

    fn function(&self, name: &str) -> TokenStream {
        let module = self.ty.module();
        let function = match (&self.kind, name) {
            (Kind::Repeated, "merge") => format_ident!("merge_repeated"),
            (Kind::Repeated, _) => format_ident!("{name}_repeated"),
            (Kind::Packed, "merge") => format_ident!("merge_repeated"),
            (Kind::Packed, _) => format_ident!("{name}_packed_in"),
            (Kind::Optional(_), "merge") => format_ident!("merge_optional"),
            _ => format_ident!("{name}"),
        };
        quote!(::velto::encoding::#module::#function)
    }

    /// The condition under which a plain field differs from its default: floats compare by
    /// bit pattern, so that -0.0 is written and a NaN default is not.
    fn differs(&self, place: &TokenStream, default: &DefaultValue) -> TokenStream {
        let value = default.typed();
        let float = match self.ty {
            Ty::Double => quote!(f64),
            Ty::Float => quote!(f32),
            _ => return quote!(#place != #value),
        };
        quote! {
            ::core::primitive::#float::to_bits(#place) != ::core::primitive::#float::to_bits(#value)
        }
    }

    /// Writes the field at `place`.
    pub fn encode(&self, place: &TokenStream) -> TokenStream {
        let encoder = self.function("encode");
        let tag = self.tag_literal();
        match &self.kind {
            Kind::Plain(default) => {
                let differs = self.differs(place, default);
                quote!(if #differs { #encoder(#tag, &#place, buf); })
            }
            Kind::Optional(_) => quote! {
                if let ::core::option::Option::Some(ref value) = #place {
                    #encoder(#tag, value, buf);
                }
            },
            Kind::Packed => quote!(#encoder(#tag, &#place, buf, lengths);),
            _ => quote!(#encoder(#tag, &#place, buf);),
        }
    }

    /// Merges one occurrence into the mutable reference `place`. An unpacked repeated string
    /// or bytes field first sizes its vector for the occurrences ahead.
    pub fn merge(&self, place: &TokenStream) -> TokenStream {
        let merger = self.function("merge");
        let merge = quote!(#merger(wire_type, #place, buf, ctx));
        match &self.kind {
            Kind::Repeated if self.ty.is_numeric() => quote!({ #merge }),
            Kind::Repeated => quote! {{
                ::velto::encoding::reserve_run(tag, #place, buf, ctx);
                #merge
            }},
            _ => merge,
        }
    }

    /// The statement that adds the encoded length of the field at `place` to `len`.
    pub fn add_encoded_len(&self, place: &TokenStream) -> TokenStream {
        let measure = self.function("encoded_len");
        let tag = self.tag_literal();
        match &self.kind {
            Kind::Plain(default) => {
                let differs = self.differs(place, default);
                quote!(if #differs { len += #measure(#tag, &#place); })
            }
            Kind::Optional(_) => quote! {
                if let ::core::option::Option::Some(ref value) = #place {
                    len += #measure(#tag, value);
                }
            },
            Kind::Packed => quote!(len += #measure(#tag, &#place, lengths);),
            _ => quote!(len += #measure(#tag, &#place);),
        }
    }

    /// Resets the field at `place` to its default.
    pub fn clear(&self, place: &TokenStream) -> TokenStream {
        match &self.kind {
            Kind::Plain(default) | Kind::Required(default) if !self.ty.is_numeric() => {
                if default.is_empty_text() {
                    quote!(#place.clear())
                } else {
                    let value = default.owned();
                    quote!(#place = #value)
                }
            }
            Kind::Plain(default) | Kind::Required(default) => {
                let value = default.typed();
                quote!(#place = #value)
            }
            Kind::Optional(_) => quote!(#place = ::core::option::Option::None),
            Kind::Repeated | Kind::Packed => quote!(#place.clear()),
        }
    }

    /// The field's initial value.
    pub fn default(&self) -> TokenStream {
        match &self.kind {
            Kind::Plain(default) | Kind::Required(default) => default.owned(),
            Kind::Optional(_) => quote!(::core::option::Option::None),
            Kind::Repeated | Kind::Packed => quote!(::velto::alloc::vec::Vec::new()),
        }
    }

    /// A block whose value prints the field at `place`.
    pub fn debug(&self, place: &TokenStream) -> TokenStream {
        let single = matches!(self.kind, Kind::Plain(_) | Kind::Required(_));
        if single && !matches!(self.ty, Ty::Enumeration(_)) {
            return quote!(&#place);
        }
        let wrapper = format_ident!("ScalarWrapper");
        let definition = self.debug_wrapper(&wrapper);
        quote!({ #definition #wrapper(&#place) })
    }

    fn debug_wrapper(&self, wrapper: &Ident) -> TokenStream {
        let item_type = self.ty.rust_type();
        let inner = self.debug_inner(&format_ident!("Inner"));
        match &self.kind {
            Kind::Plain(_) | Kind::Required(_) => self.debug_inner(wrapper),
            Kind::Optional(_) => quote! {
                struct #wrapper<'a>(&'a ::core::option::Option<#item_type>);
                impl<'a> ::core::fmt::Debug for #wrapper<'a> {
                    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
                        #inner
                        ::core::fmt::Debug::fmt(&self.0.as_ref().map(Inner), f)
                    }
                }
            },
            Kind::Repeated | Kind::Packed => quote! {
                struct #wrapper<'a>(&'a ::velto::alloc::vec::Vec<#item_type>);
                impl<'a> ::core::fmt::Debug for #wrapper<'a> {
                    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
                        let mut vec_builder = f.debug_list();
                        for v in self.0 {
                            #inner
                            vec_builder.entry(&Inner(v));
                        }
                        vec_builder.finish()
                    }
                }
            },
        }
    }

    fn debug_inner(&self, wrapper: &Ident) -> TokenStream {
        match &self.ty {
            Ty::Enumeration(path) => quote! {
                struct #wrapper<'a>(&'a i32);
                impl<'a> ::core::fmt::Debug for #wrapper<'a> {
                    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
                        let res: ::core::result::Result<#path, _> =
                            ::core::convert::TryFrom::try_from(*self.0);
                        match res {
                            Err(_) => ::core::fmt::Debug::fmt(&self.0, f),
                            Ok(en) => ::core::fmt::Debug::fmt(&en, f),
                        }
                    }
                }
            },
            _ => quote! {
                #[allow(non_snake_case)]
                fn #wrapper<T>(v: T) -> T {
                    v
                }
            },
        }
    }

    /// The accessors of the field named `ident`, if its type and kind have any.
    pub fn methods(&self, ident: &Ident) -> Option<TokenStream> {
        let name = ident.to_string();
        let name = name.strip_prefix("r#").unwrap_or(&name);
        let set = format_ident!("set_{}", name);
        let push = format_ident!("push_{}", name);
        match (&self.ty, &self.kind) {
            (Ty::Enumeration(path), Kind::Plain(default) | Kind::Required(default)) => {
                let get_doc = format!("Returns the enum value of `{name}`, or the default if the field is set to an invalid enum value.");
                let set_doc = format!("Sets `{name}` to the provided enum value.");
                let value = default.plain();
                Some(quote! {
                    #[doc = #get_doc]
                    pub fn #ident(&self) -> #path {
                        ::core::convert::TryFrom::try_from(self.#ident).unwrap_or(#value)
                    }
                    #[doc = #set_doc]
                    pub fn #set(&mut self, value: #path) {
                        self.#ident = value as i32;
                    }
                })
            }
            (Ty::Enumeration(path), Kind::Optional(default)) => {
                let get_doc = format!("Returns the enum value of `{name}`, or the default if the field is unset or set to an invalid enum value.");
                let set_doc = format!("Sets `{name}` to the provided enum value.");
                let value = default.plain();
                Some(quote! {
                    #[doc = #get_doc]
                    pub fn #ident(&self) -> #path {
                        self.#ident.and_then(|x| {
                            let result: ::core::result::Result<#path, _> =
                                ::core::convert::TryFrom::try_from(x);
                            result.ok()
                        }).unwrap_or(#value)
                    }
                    #[doc = #set_doc]
                    pub fn #set(&mut self, value: #path) {
                        self.#ident = ::core::option::Option::Some(value as i32);
                    }
                })
            }
            (Ty::Enumeration(path), Kind::Repeated | Kind::Packed) => {
                let get_doc = format!(
                    "Returns an iterator which yields the valid enum values contained in `{name}`."
                );
                let push_doc = format!("Appends the provided enum value to `{name}`.");
                Some(quote! {
                    #[doc = #get_doc]
                    pub fn #ident(&self) -> ::core::iter::FilterMap<
                        ::core::iter::Cloned<::core::slice::Iter<i32>>,
                        fn(i32) -> ::core::option::Option<#path>
                    > {
                        self.#ident.iter().cloned().filter_map(|x| {
                            let result: ::core::result::Result<#path, _> =
                                ::core::convert::TryFrom::try_from(x);
                            result.ok()
                        })
                    }
                    #[doc = #push_doc]
                    pub fn #push(&mut self, value: #path) {
                        self.#ident.push(value as i32);
                    }
                })
            }
            (ty, Kind::Optional(default)) => {
                let doc = format!(
                    "Returns the value of `{name}`, or the default value if `{name}` is unset."
                );
                let ref_type = ty.rust_ref_type();
                let value = default.plain();
                let some_arm = if ty.is_numeric() {
                    quote!(::core::option::Option::Some(val) => val,)
                } else {
                    quote!(::core::option::Option::Some(ref val) => &val[..],)
                };
                Some(quote! {
                    #[doc = #doc]
                    pub fn #ident(&self) -> #ref_type {
                        match self.#ident {
                            #some_arm
                            ::core::option::Option::None => #value,
                        }
                    }
                })
            }
            _ => None,
        }
    }
}
