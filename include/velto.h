/* The C interface of the velto core: one call expands one derive. The core allocates every
 * text it answers; the caller hands it back to velto_free. No call throws or aborts: internal
 * faults and exhausted memory are reported through the status. */
#ifndef VELTO_H
#define VELTO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface, as a plain number (VELTO_ABI_VERSION_NUMBER) and as the
 * uint32_t that velto_abi_version answers. */
#define VELTO_ABI_VERSION_NUMBER 4
#define VELTO_ABI_VERSION VELTO_ABI_PASTE(VELTO_ABI_VERSION_NUMBER, u)

/* Every entry's symbol carries the interface version: the names below are macros, so that
 * velto_expand is the symbol velto_expand_vN, N being VELTO_ABI_VERSION_NUMBER. A caller built
 * against another version fails to link instead of calling entries whose contract differs.
 * The core is compiled with hidden visibility and only the entries, declared VELTO_API, keep
 * the default: a shared object that links the core exports them alone, so two such objects with
 * cores of different versions in one process bind none of each other's symbols. A new entry
 * gets a line in this list and VELTO_API on its declaration (tests/abi/exports.sh checks
 * both). */
#define velto_abi_version VELTO_ABI_SYMBOL(velto_abi_version)
#define velto_expand VELTO_ABI_SYMBOL(velto_expand)
#define velto_expand_diagnostics VELTO_ABI_SYMBOL(velto_expand_diagnostics)
#define velto_free VELTO_ABI_SYMBOL(velto_free)
#define velto_expand_file VELTO_ABI_SYMBOL(velto_expand_file)
#define velto_generate VELTO_ABI_SYMBOL(velto_generate)
#define velto_compile_protos VELTO_ABI_SYMBOL(velto_compile_protos)
#define velto_plugin_respond VELTO_ABI_SYMBOL(velto_plugin_respond)

#define VELTO_ABI_JOIN(a, b) a##b
#define VELTO_ABI_PASTE(a, b) VELTO_ABI_JOIN(a, b)
#define VELTO_ABI_SYMBOL(name) VELTO_ABI_PASTE(name##_v, VELTO_ABI_VERSION_NUMBER)

#if defined(_WIN32)
#define VELTO_API
#else
#define VELTO_API __attribute__((visibility("default")))
#endif

/* The derive to run, the first argument of velto_expand. It crosses the interface as a
 * uint32_t rather than an enumeration, so that any value the caller passes is defined; an
 * unknown one is answered with an error text. */
#define VELTO_DERIVE_MESSAGE 0u
#define VELTO_DERIVE_ENUMERATION 1u
#define VELTO_DERIVE_ONEOF 2u

/* Outputs beyond the binary format, added to the derive selector with `|`: VELTO_OUTPUT_JSON
 * makes the derive also generate the proto3 JSON mapping through serde. A selector with any
 * other bit set is unknown. */
#define VELTO_OUTPUT_JSON 0x100u

/* The outcome of velto_expand. */
typedef enum velto_status {
  /* The text is the generated code. */
  VELTO_STATUS_OK = 0,
  /* The text is the complete panic text of the failed derive. */
  VELTO_STATUS_ERROR = 1,
  /* No text could be allocated; the text pointer is NULL. */
  VELTO_STATUS_OUT_OF_MEMORY = 2
} velto_status;

/* The interface version the core was built with (VELTO_ABI_VERSION). */
VELTO_API uint32_t velto_abi_version(void);

/* Expands `derive` (one of the VELTO_DERIVE_ values) on the item whose source text is `input`
 * (`input_len` bytes, UTF-8, no terminator needed). Stores a NUL-terminated text in `*output`
 * and its length without the terminator in `*output_len`; both are set on every return. */
VELTO_API velto_status velto_expand(uint32_t derive, const char* input, size_t input_len,
                                    char** output, size_t* output_len);

/* The position of an error that is about no token of the input. */
#define VELTO_NO_POSITION 0xffffffffu

/* velto_expand for the build with diagnostics, in which every error of the item is reported at
 * the token it is about. On VELTO_STATUS_OK `*output` holds the generated code. On
 * VELTO_STATUS_ERROR it holds, as 4-byte little-endian numbers and text:
 *   the number of token trees lexed from the input (0 when it does not lex);
 *   for each error, in source order: the positions of the first and the last token it is
 *   about, its text's length in bytes, its text.
 * A position counts the input's token trees depth first, each group before its contents and a
 * doc comment as the `#[doc = "..."]` attribute it stands for, from 0; both positions are
 * VELTO_NO_POSITION when the error is about no token. The texts are the renderings of the panic
 * text without its "called `Result::unwrap()` on an `Err` value: " prefix; the first error is the
 * one that velto_expand's panic text shows. Both outputs are set on every return as by
 * velto_expand. */
VELTO_API velto_status velto_expand_diagnostics(uint32_t derive, const char* input,
                                                size_t input_len, char** output,
                                                size_t* output_len);

/* Releases a text answered by any entry of this interface; NULL is ignored. */
VELTO_API void velto_free(char* text);

/* What the velto-expand tools print. */

/* The selector of velto_expand_file for every derived item of a source file. */
#define VELTO_EXPAND_ITEMS 0xffffffffu

/* What velto-expand prints for the Rust source `input` (`input_len` bytes, UTF-8), called
 * `name` (`name_len` bytes) in its messages. With `derive` VELTO_EXPAND_ITEMS: every item that
 * derives Message, Enumeration or Oneof, at the top level and in inline modules, each expansion
 * after a comment `// #[derive(NAME)] on ITEM`; with a VELTO_DERIVE_ value, that derive on the
 * one item the source holds. The code is laid out one statement a line.
 *
 * Stores the text for standard output in `*output` and the text for standard error (each failed
 * derive's panic text on a line, or why the source does not lex) in `*errors`, both as
 * velto_expand stores its text and both to be released with velto_free. Answers
 * VELTO_STATUS_ERROR when a derive failed or the source does not lex. On
 * VELTO_STATUS_OUT_OF_MEMORY both texts are NULL. */
VELTO_API velto_status velto_expand_file(uint32_t derive, const char* name, size_t name_len,
                                         const char* input, size_t input_len, char** output,
                                         size_t* output_len, char** errors, size_t* errors_len);

/* Generating Rust from .proto files. */

/* Generates the Rust source of every package in `descriptor_set` (`descriptor_set_len` bytes of
 * a FileDescriptorSet, as `protoc --include_imports --descriptor_set_out` writes it). `options`
 * (`options_len` bytes, no terminator needed) holds items separated by commas, a backslash
 * taking the character after it literally: `btree_map=PATH` and `bytes=PATH` for the map and
 * bytes fields under PATH (`.` for all) to become BTreeMap and Bytes, `include_file=NAME` for a
 * file that nests every package as `pub mod` modules, the bare `unknown_fields` for every
 * message to keep the fields it does not know, `extern_path=PATH=RUST_PATH` for types named
 * rather than generated, the bare `compile_well_known_types` to generate google.protobuf
 * instead of naming velto_types, the bare `enable_type_names` for `velto_types::Name`
 * implementations and a `register_types` function in each package, and `type_attribute=PATH=ATTR`,
 * `message_attribute`, `enum_attribute` and `field_attribute` for attributes on generated items.
 *
 * On VELTO_STATUS_OK `*output` holds the files one after another, each framed as
 *   the name's length in bytes, 8 bytes little-endian; the name;
 *   the content's length in bytes, 8 bytes little-endian; the content.
 * On VELTO_STATUS_ERROR it holds the error text. Both outputs are set on every return as by
 * velto_expand (a terminator follows the bytes); release the output with velto_free. */
VELTO_API velto_status velto_generate(const uint8_t* descriptor_set, size_t descriptor_set_len,
                                      const char* options, size_t options_len, char** output,
                                      size_t* output_len);

/* Answers protoc's plugin protocol: `request` (`request_len` bytes) is an encoded
 * CodeGeneratorRequest, whose parameter holds the options of velto_generate. On
 * VELTO_STATUS_OK `*output` holds the encoded CodeGeneratorResponse: one file per package of
 * the files to generate, or the generator's error, which protoc reports. On
 * VELTO_STATUS_ERROR it holds why the request cannot be read. Both outputs are set on every
 * return as by velto_expand; release the output with velto_free. */
VELTO_API velto_status velto_plugin_respond(const uint8_t* request, size_t request_len,
                                            char** output, size_t* output_len);

/* Compiling .proto files into a FileDescriptorSet, without protoc. */

/* Compiles the .proto files that `request` (`request_len` bytes) names, with everything they
 * import, into the bytes of a FileDescriptorSet as `protoc --include_imports
 * --include_source_info --descriptor_set_out` writes it: imports first, comments included.
 * The request is a sequence of items, each one byte of kind, the item's length in bytes (8
 * bytes little-endian) and the item: kind 'I' an include folder (searched in order; none means
 * the current folder), kind 'F' a .proto file's path, inside one of the include folders.
 * Imports of the well-known types' files (google/protobuf/any.proto and the others) that no
 * include folder holds are answered from the copies built into the core.
 *
 * On VELTO_STATUS_OK `*output` holds the descriptor set; on VELTO_STATUS_ERROR every error,
 * one `file:line:column: message` a line. Both outputs are set on every return as by
 * velto_expand; release the output with velto_free. */
VELTO_API velto_status velto_compile_protos(const char* request, size_t request_len, char** output,
                                            size_t* output_len);

#ifdef __cplusplus
}
#endif

#endif /* VELTO_H */
