//! Items that the derives reject, built by the real compiler: each case is one binary of the
//! fixture crate `compile-fail/`, and its build must fail with the derive's exact text.
//!
//! rustc 1.95 reports a panicking derive as
//!
//! ```text
//! error: proc-macro derive panicked
//!  --> src/bin/NAME.rs:1:10
//!   |
//! 1 | #[derive(velto::Message)]
//!   |          ^^^^^^^^^^^^^^
//!   |
//!   = help: message: FIRST LINE OF THE PANIC TEXT
//!           EVERY FURTHER LINE, EMPTY ONES TOO, AFTER TEN SPACES
//! ```
//!
//! and a constant of the generated code whose evaluation fails (the compile-time checks of
//! oneof tag lists and of discriminants) as
//!
//! ```text
//! error[E0080]: evaluation panicked: THE PANIC TEXT
//! ```
//!
//! Only the panic text is compared: it is read back from the `= help: message: ` line and the
//! lines indented under `message:` that follow it, so that the framing around it (the arrow,
//! line numbers, the snippet and its spacing) may change with the compiler.

#[path = "support/fixture.rs"]
mod fixture;

/// Marks the first line of a panic text in rustc's report.
const PANIC_MARKER: &str = "= help: message: ";

/// Marks the text of a constant whose evaluation panicked.
const EVALUATION_MARKER: &str = "error[E0080]: evaluation panicked: ";

/// One binary of the fixture, what to read from its build's stderr, and the one text that
/// must be read there.
struct Case {
    bin: &'static str,
    read: fn(&str) -> Vec<String>,
    expected: &'static str,
}

const CASES: &[Case] = &[
    Case {
        bin: "field_without_type",
        read: panic_texts,
        expected: "called `Result::unwrap()` on an `Err` value: invalid message field Point.x\n\
                   \n\
                   Caused by:\n    no type attribute",
    },
    Case {
        bin: "tuple_field_without_type",
        read: panic_texts,
        expected: "called `Result::unwrap()` on an `Err` value: invalid message field Pair.0\n\
                   \n\
                   Caused by:\n    no type attribute",
    },
    Case {
        bin: "message_on_enum",
        read: panic_texts,
        expected:
            "called `Result::unwrap()` on an `Err` value: Message can not be derived for an enum",
    },
    Case {
        bin: "empty_enumeration",
        read: panic_texts,
        expected: "Enumeration must have at least one variant",
    },
    Case {
        bin: "enumeration_without_discriminant",
        read: panic_texts,
        expected: "called `Result::unwrap()` on an `Err` value: \
                   Enumeration variants must have a discriminant",
    },
    Case {
        bin: "oneof_variant_two_fields",
        read: panic_texts,
        expected: "called `Result::unwrap()` on an `Err` value: \
                   Oneof enum variants must have a single field",
    },
    Case {
        bin: "scalar_unknown_attribute",
        read: panic_texts,
        expected:
            "called `Result::unwrap()` on an `Err` value: invalid message field Reading.depth\n\
                   \n\
                   Caused by:\n    unknown attribute(s): #[velto(units = \"mm\", repeeted)]",
    },
    Case {
        bin: "scalar_packed_string",
        read: panic_texts,
        expected:
            "called `Result::unwrap()` on an `Err` value: invalid message field Names.names\n\
                   \n\
                   Caused by:\n    packed attribute may only be applied to numeric types",
    },
    Case {
        bin: "scalar_repeated_default",
        read: panic_texts,
        expected: "called `Result::unwrap()` on an `Err` value: invalid message field Samples.0\n\
                   \n\
                   Caused by:\n    repeated fields may not have a default value",
    },
    Case {
        bin: "tag_inferred_past_range",
        read: panic_texts,
        expected:
            "called `Result::unwrap()` on an `Err` value: invalid message field Last.beyond\n\
                   \n\
                   Caused by:\n    \
                   tag 536870912 is out of range: field numbers are 1 to 536870911",
    },
    Case {
        bin: "enumeration_discriminant_outside_i32",
        read: panic_texts,
        expected: "called `Result::unwrap()` on an `Err` value: \
                   Enumeration variant Wide::B has a discriminant outside i32: 2147483648",
    },
    Case {
        bin: "enumeration_expression_outside_i32",
        read: evaluation_panics,
        expected: "Enumeration variant Shifted::B has a discriminant outside i32",
    },
    // A oneof field's tags against its enum's variant tags, checked at compile time.
    Case {
        bin: "oneof_tags_missing",
        read: evaluation_panics,
        expected: "message Person: oneof field contact lists tags 10 \
                   but the variants of Contact carry tags 10, 11",
    },
    Case {
        bin: "oneof_tags_extra",
        read: evaluation_panics,
        expected: "message Person: oneof field contact lists tags 10, 12, 11 \
                   but the variants of book::contacts::Contact carry tags 10, 11",
    },
    Case {
        bin: "oneof_tags_generic",
        read: evaluation_panics,
        expected: "message Envelope: oneof field body lists tags 1, 3 \
                   but the variants of Body<T> carry tags 1, 2",
    },
    // The generated `from_i32` is deprecated with the derive's note.
    Case {
        bin: "deprecated_from_i32",
        read: |stderr| deprecation_notes(stderr, "Light::from_i32"),
        expected: "Use the TryFrom<i32> implementation instead",
    },
];

/// Every panic text in `stderr`: the rest of a line after [`PANIC_MARKER`], joined with the
/// continuation lines below it.
fn panic_texts(stderr: &str) -> Vec<String> {
    let lines: Vec<&str> = stderr.lines().collect();
    let mut texts = Vec::new();
    for (i, line) in lines.iter().enumerate() {
        let Some(at) = line.find(PANIC_MARKER) else {
            continue;
        };
        let indent = " ".repeat(at + "= help: ".len());
        let mut text = vec![&line[at + PANIC_MARKER.len()..]];
        text.extend(continuation(&lines[i + 1..], &indent));
        texts.push(text.join("\n"));
    }
    texts
}

/// The leading lines of `lines` that continue a text, without their `indent`: lines that
/// start with it, and blank lines between them (a blank line may have lost its indent).
fn continuation<'a>(lines: &[&'a str], indent: &str) -> Vec<&'a str> {
    let mut taken = Vec::new();
    let mut blanks = 0;
    for line in lines {
        if let Some(rest) = line.strip_prefix(indent) {
            taken.extend(std::iter::repeat("").take(blanks));
            taken.push(rest);
            blanks = 0;
        } else if line.trim().is_empty() {
            blanks += 1;
        } else {
            break;
        }
    }
    taken
}

/// The texts of the constants whose evaluation panicked: the rest of each line after
/// [`EVALUATION_MARKER`].
fn evaluation_panics(stderr: &str) -> Vec<String> {
    stderr
        .lines()
        .filter_map(|line| line.strip_prefix(EVALUATION_MARKER))
        .map(str::to_string)
        .collect()
}

/// The notes of the errors in `stderr` that report a use of the deprecated `item`: the rest of
/// the line after "`item`: ".
fn deprecation_notes(stderr: &str, item: &str) -> Vec<String> {
    let marker = format!("`{item}`: ");
    stderr
        .lines()
        .filter(|line| line.starts_with("error") && line.contains("deprecated"))
        .filter_map(|line| {
            line.find(&marker)
                .map(|at| line[at + marker.len()..].to_string())
        })
        .collect()
}

#[test]
fn rejected_items_fail_with_the_exact_text() {
    let mut failures = Vec::new();
    // One build after the other: the first compiles the derive, the others reuse it.
    for case in CASES {
        let (succeeded, stderr) = fixture::build("compile-fail", case.bin);
        let found = (case.read)(&stderr);
        if succeeded || found != [case.expected] {
            failures.push(format!(
                "--- {}: expected exactly {:#?}\n--- found {found:#?}\n\
                 --- in the stderr of a build that {}\n{stderr}",
                case.bin,
                [case.expected],
                if succeeded { "succeeded" } else { "failed" },
            ));
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}

/// Another indent than rustc 1.95's, and a blank line inside the text that lost its indent.
#[test]
fn panic_texts_are_read_whatever_the_framing() {
    let pad = " ".repeat(11);
    let stderr = format!(
        "error: proc-macro derive panicked\n --> src/bin/x.rs:12:3\n\
         \x20  = help: message: first line\n{pad}\n{pad}Caused by:\n\n{pad}    no type attribute\n\n\
         error: could not compile `x`\n"
    );
    assert_eq!(
        panic_texts(&stderr),
        ["first line\n\nCaused by:\n\n    no type attribute"]
    );
}
