"""Writes one case of the scaling benchmark on standard output.

    generate.py fields N FORM   a struct of N scalar fields
    generate.py oneof N FORM    an enum of N one-field variants and a struct holding it

FORM is velto (velto's derive alone), velto-clone (velto's derive beside the standard Clone and
PartialEq, as a user writes it) or std (the standard Clone, PartialEq, Debug and Default).
"""

import sys

# (velto type word, Rust type), taken in turn by the fields.
SCALARS = [
    ("int32", "i32"),
    ("string", "::std::string::String"),
    ("double", "f64"),
    ("bool", "bool"),
    ("uint64", "u64"),
]


# The derives of the struct and of the enum, per form.
STRUCT_DERIVES = {
    "velto": "velto::Message",
    "velto-clone": "Clone, PartialEq, velto::Message",
    "std": "Clone, PartialEq, Debug, Default",
}
ENUM_DERIVES = {
    "velto": "velto::Oneof",
    "velto-clone": "Clone, PartialEq, velto::Oneof",
    "std": "Clone, PartialEq, Debug",
}


def fields(n, form):
    lines = ["#[derive(%s)]" % STRUCT_DERIVES[form], "pub struct Wide {"]
    for i in range(n):
        word, ty = SCALARS[i % len(SCALARS)]
        if form != "std":
            lines.append("    #[velto(%s, tag = \"%d\")]" % (word, i + 1))
        lines.append("    pub f%d: %s," % (i, ty))
    lines.append("}")
    return "\n".join(lines)


def oneof(n, form):
    lines = ["#[derive(%s)]" % ENUM_DERIVES[form], "pub enum Member {"]
    for i in range(n):
        if form != "std":
            lines.append("    #[velto(int32, tag = \"%d\")]" % (i + 1))
        lines.append("    V%d(i32)," % i)
    lines.append("}")
    lines.append("#[derive(%s)]" % STRUCT_DERIVES[form])
    lines.append("pub struct Holder {")
    if form != "std":
        tags = ", ".join(str(i + 1) for i in range(n))
        lines.append("    #[velto(oneof = \"Member\", tags = \"%s\")]" % tags)
    lines.append("    pub member: ::core::option::Option<Member>,")
    lines.append("}")
    return "\n".join(lines)


def main():
    shape, n, form = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    print({"fields": fields, "oneof": oneof}[shape](n, form))


main()
