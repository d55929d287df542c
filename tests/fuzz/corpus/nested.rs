struct N { a: [[[[((({{{{ r##"raw"## b"\xff" '\u{10FFFF}' 1e+9f64 0b101u8 /* /* */ */ }
