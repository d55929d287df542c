//! The text form of `Any`: expanded, `[type.googleapis.com/pkg.Msg] { ... }`, when the
//! options' type registry has the type it holds, else by its fields (`velto::text::any`).

use velto::text::{any, ParseError, Parser, Printer, TextFormat};

use crate::Any;

impl TextFormat for Any {
    fn print_text_fields(&self, p: &mut Printer<'_>) {
        any::print(p, &self.type_url, &self.value);
    }

    fn merge_text_field(&mut self, name: &str, p: &mut Parser<'_>) -> Result<(), ParseError> {
        any::merge_field(p, name, &mut self.type_url, &mut self.value)
    }

    fn merge_text_type_url(&mut self, url: &str, p: &mut Parser<'_>) -> Result<(), ParseError> {
        any::merge_expanded(p, url, &mut self.type_url, &mut self.value)
    }
}
