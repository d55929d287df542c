//! The C interface of the velto core (declared in `include/velto.h`) and its one safe wrapper.

use std::os::raw::c_char;

/// The interface version this crate was written against.
const ABI_VERSION: u32 = 3;

/// The derive to run, with the values of the C constants `VELTO_DERIVE_*`; it crosses the
/// interface as a `u32`.
#[repr(u32)]
#[derive(Clone, Copy)]
pub enum Derive {
    Message = 0,
    Enumeration = 1,
    Oneof = 2,
}

const STATUS_OK: i32 = 0;
const STATUS_ERROR: i32 = 1;

extern "C" {
    fn velto_abi_version() -> u32;
    fn velto_expand(
        derive: u32,
        input: *const c_char,
        input_len: usize,
        output: *mut *mut c_char,
        output_len: *mut usize,
    ) -> i32;
    fn velto_free(text: *mut c_char);
}

/// Runs `derive` on the item text `input`: the generated code, or the complete panic text.
pub fn expand(derive: Derive, input: &str) -> Result<String, String> {
    // SAFETY: `velto_abi_version` takes no arguments and only returns a constant.
    let version = unsafe { velto_abi_version() };
    if version != ABI_VERSION {
        return Err(format!(
            "velto: the velto core speaks interface version {version}, this crate expects {ABI_VERSION}"
        ));
    }
    let mut output: *mut c_char = std::ptr::null_mut();
    let mut output_len: usize = 0;
    // SAFETY: `input` points to `input.len()` initialised bytes that outlive the call; the core
    // only reads them. `output` and `output_len` are valid for writes, and the core sets both on
    // every return.
    let status = unsafe {
        velto_expand(
            derive as u32,
            input.as_ptr().cast(),
            input.len(),
            &mut output,
            &mut output_len,
        )
    };
    if output.is_null() {
        return Err("velto: the velto core ran out of memory".to_string());
    }
    // SAFETY: on a non-null `output` the core answered a buffer of `output_len` initialised bytes
    // that it owns until `velto_free`; the bytes are copied out before the buffer is released, and
    // the buffer is released exactly once.
    let text = unsafe {
        let bytes = std::slice::from_raw_parts(output.cast::<u8>(), output_len);
        let text = String::from_utf8_lossy(bytes).into_owned();
        velto_free(output);
        text
    };
    match status {
        STATUS_OK => Ok(text),
        STATUS_ERROR => Err(text),
        _ => Err(format!(
            "velto: the velto core failed with status {status}: {text}"
        )),
    }
}
