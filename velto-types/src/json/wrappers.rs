//! The wrapper types written as the bare value they wrap: `Int64Value` as `"5"`, `BytesValue`
//! as base64, each with the JSON form of its scalar type.

use velto::serde::de::Deserializer;
use velto::serde::ser::Serializer;
use velto::json::__private::{
    Bool, Bytes, Double, Float, Int32, Int64, Read, Str, Uint32, Uint64, ValueCodec,
};
use velto::json::{JsonMessage, ReadContext, WriteContext};

use crate::{
    BoolValue, BytesValue, DoubleValue, FloatValue, Int32Value, Int64Value, StringValue,
    UInt32Value, UInt64Value,
};

macro_rules! wrapper_json {
    ($($wrapper:ident($codec:ident)),*) => {$(
        impl JsonMessage for $wrapper {
            fn write_json<S: Serializer>(
                &self,
                serializer: S,
                ctx: WriteContext<'_>,
            ) -> Result<S::Ok, S::Error> {
                $codec.write(&self.value, serializer, ctx)
            }

            fn read_json<'de, D: Deserializer<'de>>(
                deserializer: D,
                ctx: ReadContext<'_>,
            ) -> Result<Option<Self>, D::Error> {
                Ok(match $codec.read(deserializer, ctx)? {
                    Read::Value(value) => Some($wrapper { value }),
                    Read::Null | Read::Skip => None,
                })
            }
        }
    )*};
}

wrapper_json!(
    DoubleValue(Double),
    FloatValue(Float),
    Int64Value(Int64),
    UInt64Value(Uint64),
    Int32Value(Int32),
    UInt32Value(Uint32),
    BoolValue(Bool),
    StringValue(Str),
    BytesValue(Bytes)
);
