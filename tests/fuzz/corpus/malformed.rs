struct S { a: (i32], b: "unterminated, c: r#"x }
#[velto(tag = 99999999999999999999)]
enum E { A = 1, B = }
