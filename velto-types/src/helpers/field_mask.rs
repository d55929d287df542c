//! `FieldMask`: its JSON form, the paths in `lowerCamelCase` joined by commas.

use alloc::string::String;
use alloc::vec::Vec;

use crate::{Error, FieldMask};

impl FieldMask {
    /// The Protocol Buffers JSON form: every path in `lowerCamelCase`, joined by commas
    /// (`foo_bar.baz` and `qux` give `fooBar.baz,qux`). A path that would not come back
    /// unchanged from that form is an [`Error::InvalidFieldMaskPath`]: one with an upper-case
    /// letter, an underscore before anything but a lower-case letter, or a comma, and the
    /// empty path.
    pub fn to_json_form(&self) -> Result<String, Error> {
        let mut text = String::new();
        for (index, path) in self.paths.iter().enumerate() {
            if index > 0 {
                text.push(',');
            }
            text.push_str(&camel_path(path)?);
        }
        Ok(text)
    }

    /// Reads the Protocol Buffers JSON form: comma-separated `lowerCamelCase` paths, each
    /// turned into `snake_case` (`fooBar.baz,qux` gives `foo_bar.baz` and `qux`); the empty
    /// text is the empty mask. A path with an underscore, and an empty path, are an
    /// [`Error::InvalidFieldMaskPath`].
    pub fn from_json_form(text: &str) -> Result<Self, Error> {
        let paths = match text {
            "" => Vec::new(),
            _ => text.split(',').map(snake_path).collect::<Result<_, _>>()?,
        };
        Ok(FieldMask { paths })
    }
}

/// `foo_bar.baz` as `fooBar.baz`, checked to read back as the same path.
fn camel_path(path: &str) -> Result<String, Error> {
    let invalid = || Error::InvalidFieldMaskPath(path.into());
    let mut camel = String::with_capacity(path.len());
    let mut chars = path.chars();
    while let Some(c) = chars.next() {
        match c {
            '_' => match chars.next() {
                Some(next) if next.is_ascii_lowercase() => camel.push(next.to_ascii_uppercase()),
                _ => return Err(invalid()),
            },
            ',' => return Err(invalid()),
            c if c.is_ascii_uppercase() => return Err(invalid()),
            c => camel.push(c),
        }
    }
    match snake_path(&camel) {
        Ok(back) if back == path => Ok(camel),
        _ => Err(invalid()),
    }
}

/// `fooBar.baz` as `foo_bar.baz`; an underscore or an empty path is an error.
fn snake_path(camel: &str) -> Result<String, Error> {
    if camel.is_empty() || camel.contains('_') {
        return Err(Error::InvalidFieldMaskPath(camel.into()));
    }
    let mut snake = String::with_capacity(camel.len() + 4);
    for c in camel.chars() {
        if c.is_ascii_uppercase() {
            snake.push('_');
            snake.push(c.to_ascii_lowercase());
        } else {
            snake.push(c);
        }
    }
    Ok(snake)
}
