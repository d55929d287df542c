//! The C interface of the velto core, declared in `include/velto.h`, and the only code that
//! crosses it: each entry gets a safe function over Rust slices that answers the status and the
//! texts copied out of the core's memory, which is released here.

use std::os::raw::c_char;

/// The interface version this crate was written against, `VELTO_ABI_VERSION_NUMBER`.
macro_rules! abi_version {
    () => {
        4
    };
}

/// The statuses of `velto_status`.
pub(crate) const STATUS_OK: i32 = 0;
pub(crate) const STATUS_ERROR: i32 = 1;

/// Declares the entries of the C interface under their names in `velto.h`, each linked to its
/// symbol, which carries the interface version (`velto_expand` is `velto_expand_v3`): a core
/// of another version fails the link.
macro_rules! core_entries {
    ($($(#[$attr:meta])* fn $name:ident($($arg:ident: $ty:ty),* $(,)?) $(-> $ret:ty)?;)*) => {
        extern "C" {
            $(
                $(#[$attr])*
                #[link_name = concat!(stringify!($name), "_v", abi_version!())]
                fn $name($($arg: $ty),*) $(-> $ret)?;
            )*
        }
    };
}

core_entries! {
    fn velto_expand(
        derive: u32,
        input: *const c_char,
        input_len: usize,
        output: *mut *mut c_char,
        output_len: *mut usize,
    ) -> i32;
    fn velto_expand_diagnostics(
        derive: u32,
        input: *const c_char,
        input_len: usize,
        output: *mut *mut c_char,
        output_len: *mut usize,
    ) -> i32;
    #[cfg(feature = "tools")]
    fn velto_expand_file(
        derive: u32,
        name: *const c_char,
        name_len: usize,
        input: *const c_char,
        input_len: usize,
        output: *mut *mut c_char,
        output_len: *mut usize,
        errors: *mut *mut c_char,
        errors_len: *mut usize,
    ) -> i32;
    #[cfg(feature = "codegen")]
    fn velto_generate(
        descriptor_set: *const u8,
        descriptor_set_len: usize,
        options: *const c_char,
        options_len: usize,
        output: *mut *mut c_char,
        output_len: *mut usize,
    ) -> i32;
    #[cfg(feature = "codegen")]
    fn velto_compile_protos(
        request: *const u8,
        request_len: usize,
        output: *mut *mut c_char,
        output_len: *mut usize,
    ) -> i32;
    #[cfg(feature = "codegen")]
    fn velto_plugin_respond(
        request: *const u8,
        request_len: usize,
        output: *mut *mut c_char,
        output_len: *mut usize,
    ) -> i32;
    fn velto_free(text: *mut c_char);
}

/// A text that an entry of the core stores: null until it does, released when dropped.
struct CoreText {
    ptr: *mut c_char,
    len: usize,
}

impl CoreText {
    fn new() -> Self {
        CoreText {
            ptr: std::ptr::null_mut(),
            len: 0,
        }
    }

    /// The text's bytes, copied out; `None` when the core stored none.
    fn to_bytes(&self) -> Option<Vec<u8>> {
        if self.ptr.is_null() {
            return None;
        }
        // SAFETY: a non-null pointer that an entry stored points to `len` initialised bytes,
        // which the core owns until `velto_free`; only `drop` calls it, after this copy.
        Some(unsafe { std::slice::from_raw_parts(self.ptr.cast::<u8>(), self.len) }.to_vec())
    }
}

impl Drop for CoreText {
    fn drop(&mut self) {
        // SAFETY: the pointer is null, which `velto_free` ignores, or a text that the core
        // allocated and that nothing else releases.
        unsafe { velto_free(self.ptr) }
    }
}

/// The status of an entry's answer and the texts it stored (`None` where it stored none).
pub(crate) struct Answer<const TEXTS: usize> {
    pub(crate) status: i32,
    pub(crate) texts: [Option<Vec<u8>>; TEXTS],
}

/// The signature that `velto_expand` and `velto_expand_diagnostics` share.
type ExpandEntry =
    unsafe extern "C" fn(u32, *const c_char, usize, *mut *mut c_char, *mut usize) -> i32;

/// Calls `entry` with the derive `derive` on the item text `input`.
fn call_expand(entry: ExpandEntry, derive: u32, input: &str) -> Answer<1> {
    let mut output = CoreText::new();
    // SAFETY: `entry` is one of the two expand entries of the core. `input` points to
    // `input.len()` initialised bytes that outlive the call; the core only reads them. The
    // output pointer and length are valid for writes, and the core sets both on every return.
    let status = unsafe {
        entry(
            derive,
            input.as_ptr().cast(),
            input.len(),
            &mut output.ptr,
            &mut output.len,
        )
    };
    Answer {
        status,
        texts: [output.to_bytes()],
    }
}

/// `velto_expand`: the derive `derive` on the item text `input`.
pub(crate) fn expand(derive: u32, input: &str) -> Answer<1> {
    call_expand(velto_expand, derive, input)
}

/// `velto_expand_diagnostics`: the derive `derive` on the item text `input`, every error
/// placed.
pub(crate) fn expand_diagnostics(derive: u32, input: &str) -> Answer<1> {
    call_expand(velto_expand_diagnostics, derive, input)
}

/// `velto_expand_file`: what velto-expand prints for the source `input` called `name`; the
/// texts for standard output and standard error.
#[cfg(feature = "tools")]
pub(crate) fn expand_file(derive: u32, name: &str, input: &[u8]) -> Answer<2> {
    let mut output = CoreText::new();
    let mut errors = CoreText::new();
    // SAFETY: `name` and `input` point to as many initialised bytes as their lengths say and
    // outlive the call; the core only reads them. Both output pointers and lengths are valid
    // for writes, and the core sets all four on every return.
    let status = unsafe {
        velto_expand_file(
            derive,
            name.as_ptr().cast(),
            name.len(),
            input.as_ptr().cast(),
            input.len(),
            &mut output.ptr,
            &mut output.len,
            &mut errors.ptr,
            &mut errors.len,
        )
    };
    Answer {
        status,
        texts: [output.to_bytes(), errors.to_bytes()],
    }
}

/// `velto_generate`: the Rust files generated from the `FileDescriptorSet` bytes
/// `descriptor_set` with the generator's `options`, framed as `include/velto.h` describes.
#[cfg(feature = "codegen")]
pub(crate) fn generate(descriptor_set: &[u8], options: &str) -> Answer<1> {
    let mut output = CoreText::new();
    // SAFETY: `descriptor_set` and `options` point to as many initialised bytes as their
    // lengths say and outlive the call; the core only reads them. The output pointer and
    // length are valid for writes, and the core sets both on every return.
    let status = unsafe {
        velto_generate(
            descriptor_set.as_ptr(),
            descriptor_set.len(),
            options.as_ptr().cast(),
            options.len(),
            &mut output.ptr,
            &mut output.len,
        )
    };
    Answer {
        status,
        texts: [output.to_bytes()],
    }
}

/// The signature that `velto_compile_protos` and `velto_plugin_respond` share: a request of
/// bytes in, one text out.
#[cfg(feature = "codegen")]
type RequestEntry = unsafe extern "C" fn(*const u8, usize, *mut *mut c_char, *mut usize) -> i32;

/// Calls `entry` with the bytes `request`.
#[cfg(feature = "codegen")]
fn call_with_request(entry: RequestEntry, request: &[u8]) -> Answer<1> {
    let mut output = CoreText::new();
    // SAFETY: `entry` is one of the two request entries of the core. `request` points to
    // `request.len()` initialised bytes that outlive the call; the core only reads them. The
    // output pointer and length are valid for writes, and the core sets both on every return.
    let status = unsafe {
        entry(
            request.as_ptr(),
            request.len(),
            &mut output.ptr,
            &mut output.len,
        )
    };
    Answer {
        status,
        texts: [output.to_bytes()],
    }
}

/// `velto_compile_protos`: the descriptor set of the .proto files that `request` names, framed
/// as `include/velto.h` describes.
#[cfg(feature = "codegen")]
pub(crate) fn compile_protos(request: &[u8]) -> Answer<1> {
    call_with_request(velto_compile_protos, request)
}

/// `velto_plugin_respond`: the encoded `CodeGeneratorResponse` for the encoded
/// `CodeGeneratorRequest` `request`, or why the request cannot be read.
#[cfg(feature = "codegen")]
pub(crate) fn plugin_respond(request: &[u8]) -> Answer<1> {
    call_with_request(velto_plugin_respond, request)
}

/// The message of an answer that is neither success nor a reported error: exhausted memory or
/// a status this crate does not know.
pub(crate) fn failure(status: i32, text: Option<&[u8]>) -> String {
    match text {
        None => "velto: the velto core ran out of memory".to_string(),
        Some(text) => format!(
            "velto: the velto core failed with status {status}: {}",
            String::from_utf8_lossy(text)
        ),
    }
}
