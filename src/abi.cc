// The C interface over the core: the only code with C linkage. Every exception that the
// standard library may raise (exhausted memory above all) is caught here and becomes a
// status, since an exception or abort inside the core would kill the user's compiler.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "codegen/descriptor.h"
#include "codegen/generator.h"
#include "codegen/options.h"
#include "lib.h"
#include "velto.h"

namespace {

velto::Expansion run_derive(velto_derive derive, std::string_view input) {
  switch (derive) {
    case VELTO_DERIVE_MESSAGE:
      return velto::message(input);
    case VELTO_DERIVE_ENUMERATION:
      return velto::enumeration(input);
    case VELTO_DERIVE_ONEOF:
      return velto::oneof(input);
  }
  return {false, "internal error: unknown derive " + std::to_string(static_cast<int>(derive))};
}

// Stores `head` followed by `tail` in memory that velto_free releases; allocates with malloc
// and nothing else, so that it cannot throw even inside a handler.
velto_status answer(velto_status status, std::string_view head, std::string_view tail,
                    char** output, size_t* output_len) {
  size_t length = head.size() + tail.size();
  char* out = static_cast<char*>(std::malloc(length + 1));
  if (out == nullptr) return VELTO_STATUS_OUT_OF_MEMORY;
  if (!head.empty()) std::memcpy(out, head.data(), head.size());
  if (!tail.empty()) std::memcpy(out + head.size(), tail.data(), tail.size());
  out[length] = '\0';
  *output = out;
  *output_len = length;
  return status;
}

}  // namespace

extern "C" uint32_t velto_abi_version(void) {
  return VELTO_ABI_VERSION;
}

extern "C" velto_status velto_expand(velto_derive derive, const char* input, size_t input_len,
                                     char** output, size_t* output_len) {
  *output = nullptr;
  *output_len = 0;
  try {
    std::string_view source(input == nullptr ? "" : input, input == nullptr ? 0 : input_len);
    velto::Expansion expansion = run_derive(derive, source);
    return answer(expansion.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR, expansion.text, {}, output,
                  output_len);
  } catch (const std::bad_alloc&) {
    return VELTO_STATUS_OUT_OF_MEMORY;
  } catch (const std::exception& fault) {
    return answer(VELTO_STATUS_ERROR, "internal error: ", fault.what(), output, output_len);
  } catch (...) {
    return answer(VELTO_STATUS_ERROR, "internal error", {}, output, output_len);
  }
}

extern "C" void velto_free(char* text) {
  std::free(text);
}

// Generating Rust from .proto files.

namespace {

void append_length(std::string& out, std::size_t length) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
}

// The generated files framed as velto.h describes, or the error's text.
velto::Expansion generate_framed(std::string_view descriptor_set, std::string_view option_text) {
  auto files = velto::codegen::read_descriptor_set(descriptor_set);
  if (!files.ok()) return {false, "malformed descriptor set: " + files.error().message()};
  auto options = velto::codegen::parse_options(option_text);
  if (!options.ok()) return {false, "invalid options: " + options.error().message()};
  auto generated = velto::codegen::generate(files.value(), {}, options.value());
  if (!generated.ok()) return {false, generated.error().message()};
  std::string framed;
  for (const velto::codegen::OutputFile& file : generated.value()) {
    append_length(framed, file.name.size());
    framed += file.name;
    append_length(framed, file.content.size());
    framed += file.content;
  }
  return {true, std::move(framed)};
}

}  // namespace

extern "C" velto_status velto_generate(const uint8_t* descriptor_set, size_t descriptor_set_len,
                                       const char* options, size_t options_len, char** output,
                                       size_t* output_len) {
  *output = nullptr;
  *output_len = 0;
  try {
    std::string_view set(
        descriptor_set == nullptr ? "" : reinterpret_cast<const char*>(descriptor_set),
        descriptor_set == nullptr ? 0 : descriptor_set_len);
    std::string_view option_text(options == nullptr ? "" : options,
                                 options == nullptr ? 0 : options_len);
    velto::Expansion answer_text = generate_framed(set, option_text);
    return answer(answer_text.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR, answer_text.text, {},
                  output, output_len);
  } catch (const std::bad_alloc&) {
    return VELTO_STATUS_OUT_OF_MEMORY;
  } catch (const std::exception& fault) {
    return answer(VELTO_STATUS_ERROR, "internal error: ", fault.what(), output, output_len);
  } catch (...) {
    return answer(VELTO_STATUS_ERROR, "internal error", {}, output, output_len);
  }
}
