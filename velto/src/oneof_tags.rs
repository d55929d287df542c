//! The compile-time check that a message's oneof field lists exactly the tags of its enum's
//! variants, called from the `const` items that `#[derive(Message)]` generates. A field that
//! lists a tag no variant carries, or misses one that a variant carries, would lose that member
//! on the wire, so the derive makes it a compile error.
//!
//! Everything here is `const fn` and allocates nothing: constants cannot. The text of a
//! mismatch is written into a fixed buffer, which is large enough for any list that the text
//! shows, since it shows at most [`SHOWN_TAGS`] tags of each list.

/// How many tags of a list a mismatch's text shows before it abbreviates the rest.
pub const SHOWN_TAGS: usize = 20;

/// The bytes that a mismatch's text may take: the message and field names and the listed tags
/// of the context, then at most [`SHOWN_TAGS`] carried tags and the count of all of them.
const CAPACITY: usize = 2048;

/// Whether two lists of tags, each in ascending order, are the same.
pub const fn same(listed: &[u32], carried: &[u32]) -> bool {
    if listed.len() != carried.len() {
        return false;
    }
    let mut i = 0;
    while i < listed.len() {
        if listed[i] != carried[i] {
            return false;
        }
        i += 1;
    }
    true
}

/// The text of a mismatch: the context that the derive wrote (which names the message, the
/// field, its tags and the enum), followed by the tags that the enum's variants carry.
pub struct Mismatch {
    bytes: [u8; CAPACITY],
    len: usize,
}

impl Mismatch {
    /// `context`, then `carried` in decimal separated by ", ", abbreviated after
    /// [`SHOWN_TAGS`] tags as ", ... (N tags)". A context too long for the buffer is cut at a
    /// character boundary.
    pub const fn new(context: &str, carried: &[u32]) -> Self {
        let mut text = Mismatch {
            bytes: [0; CAPACITY],
            len: 0,
        };
        text = text.push_str(context);
        let mut i = 0;
        while i < carried.len() && i < SHOWN_TAGS {
            if i > 0 {
                text = text.push_str(", ");
            }
            text = text.push_number(carried[i] as usize);
            i += 1;
        }
        if carried.len() > SHOWN_TAGS {
            text = text.push_str(", ... (");
            text = text.push_number(carried.len());
            text = text.push_str(" tags)");
        }
        text
    }

    /// The text written so far.
    pub const fn as_str(&self) -> &str {
        // The written bytes are whole characters of `&str`s and ASCII digits; slicing by a range
        // is not available to `const fn`, so the unwritten tail is split off byte by byte.
        let mut written: &[u8] = &self.bytes;
        while written.len() > self.len {
            if let Some((_, rest)) = written.split_last() {
                written = rest;
            }
        }
        match core::str::from_utf8(written) {
            Ok(text) => text,
            Err(_) => "oneof tags do not match the variants' tags",
        }
    }

    /// The text with as much of `s` as fits, cut at a character boundary.
    const fn push_str(mut self, s: &str) -> Self {
        let bytes = s.as_bytes();
        let mut end = bytes.len();
        if end > CAPACITY - self.len {
            end = CAPACITY - self.len;
            // A byte 0b10xx_xxxx continues a character: step back to the start of one.
            while end > 0 && bytes[end] & 0xC0 == 0x80 {
                end -= 1;
            }
        }
        let mut i = 0;
        while i < end {
            self.bytes[self.len] = bytes[i];
            self.len += 1;
            i += 1;
        }
        self
    }

    /// The text with `n` in decimal, when it fits.
    const fn push_number(mut self, n: usize) -> Self {
        let mut digits = [0u8; 20];
        let mut count = 0;
        let mut rest = n;
        loop {
            digits[count] = b'0' + (rest % 10) as u8;
            count += 1;
            rest /= 10;
            if rest == 0 {
                break;
            }
        }
        if count > CAPACITY - self.len {
            return self;
        }
        while count > 0 {
            count -= 1;
            self.bytes[self.len] = digits[count];
            self.len += 1;
        }
        self
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn lists_compare_element_by_element() {
        assert!(same(&[], &[]));
        assert!(same(&[1, 5], &[1, 5]));
        assert!(!same(&[1, 5], &[1, 6]));
        assert!(!same(&[1], &[1, 2]));
    }

    #[test]
    fn the_text_shows_the_carried_tags_and_abbreviates_long_lists() {
        assert_eq!(
            Mismatch::new("carry ", &[0, 10, 536870911]).as_str(),
            "carry 0, 10, 536870911"
        );
        assert_eq!(Mismatch::new("none: ", &[]).as_str(), "none: ");
        let many: Vec<u32> = (1..=3000).collect();
        let text = Mismatch::new("", &many);
        let shown: Vec<String> = (1..=SHOWN_TAGS).map(|t| t.to_string()).collect();
        assert_eq!(
            text.as_str(),
            format!("{}, ... (3000 tags)", shown.join(", "))
        );
    }

    #[test]
    fn a_context_too_long_is_cut_at_a_character_boundary() {
        let context = "é".repeat(CAPACITY);
        let text = Mismatch::new(&context, &[7]);
        assert_eq!(text.as_str(), "é".repeat(CAPACITY / 2));
    }

    // The check runs where the derive puts it: in a constant.
    const _: () = assert!(same(&[3, 4], &[3, 4]));
    const TEXT: Mismatch = Mismatch::new("tags ", &[3, 4]);

    #[test]
    fn the_text_is_built_in_a_constant() {
        assert_eq!(TEXT.as_str(), "tags 3, 4");
    }
}
