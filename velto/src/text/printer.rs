//! The printer that generated `print_text_fields` functions and the value codecs write to:
//! the text so far, the nesting level, and the layout that the options chose.

use alloc::string::String;

use super::PrintOptions;
use crate::TypeRegistry;

/// The state of one print: the text written so far and the layout.
///
/// Generated code receives it in `print_text_fields` and hands it to the codecs of
/// [`velto::text`](crate::text); it is not built by hand.
pub struct Printer<'r> {
    out: String,
    level: usize,
    indent: usize,
    single_line: bool,
    unknown_fields: bool,
    registry: Option<&'r TypeRegistry>,
}

impl<'r> Printer<'r> {
    pub(crate) fn new(options: &PrintOptions<'r>) -> Self {
        Printer {
            out: String::new(),
            level: options.initial_level,
            indent: options.indent,
            single_line: options.single_line,
            unknown_fields: options.unknown_fields,
            registry: options.registry,
        }
    }

    /// The registry through which an `Any` is written expanded, if the options gave one.
    pub(crate) fn registry(&self) -> Option<&'r TypeRegistry> {
        self.registry
    }

    /// The text; in single-line form without the space that follows the last field.
    pub(crate) fn finish(mut self) -> String {
        if self.single_line && self.out.ends_with(' ') {
            self.out.pop();
        }
        self.out
    }

    fn start_line(&mut self) {
        if !self.single_line {
            for _ in 0..self.level * self.indent {
                self.out.push(' ');
            }
        }
    }

    fn end_line(&mut self) {
        self.out.push(if self.single_line { ' ' } else { '\n' });
    }

    /// Writes `NAME: ` on a line of its own, for a scalar value to follow.
    pub(crate) fn begin_scalar(&mut self, name: &str) {
        self.start_line();
        self.out.push_str(name);
        self.out.push_str(": ");
    }

    /// Ends the line of a scalar field.
    pub(crate) fn end_scalar(&mut self) {
        self.end_line();
    }

    /// Writes `NAME {` and goes one level deeper.
    pub(crate) fn open(&mut self, name: &str) {
        self.start_line();
        self.out.push_str(name);
        self.out.push_str(" {");
        self.end_line();
        self.level += 1;
    }

    /// Goes one level back and writes `}`.
    pub(crate) fn close(&mut self) {
        self.level -= 1;
        self.start_line();
        self.out.push('}');
        self.end_line();
    }

    /// Whether unknown fields are written.
    pub(crate) fn writes_unknown_fields(&self) -> bool {
        self.unknown_fields
    }

    /// The text being written, for a value to append to.
    pub(crate) fn out(&mut self) -> &mut String {
        &mut self.out
    }
}
