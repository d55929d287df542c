// The C interface's entry for the velto-expand tools: what they print for a source file.
#include <cstdint>

#include "c_interface/entry_guard.h"
#include "printout/expand_file.h"

namespace velto::printout::expand_file_entry {
namespace {

// `VELTO_EXPAND_ITEMS` selects the whole-file mode; other values go to `expand_item` as a derive.
// `name` only matters in the first mode, where it labels an error.
Printout run(std::uint32_t derive, std::string_view name, std::string_view source) {
  if (derive == VELTO_EXPAND_ITEMS) return expand_items(name, source);
  return expand_item(derive, source);
}

}  // namespace
}  // namespace velto::printout::expand_file_entry

extern "C" velto_status velto_expand_file(std::uint32_t derive, const char* name, size_t name_len,
                                          const char* input, size_t input_len, char** output,
                                          size_t* output_len, char** errors, size_t* errors_len) {
  using velto::abi::answer;
  using velto::abi::caller_text;
  *output = nullptr;
  *output_len = 0;
  return velto::abi::guarded(errors, errors_len, [&] {
    velto::printout::Printout printout = velto::printout::expand_file_entry::run(
        derive, caller_text(name, name_len), caller_text(input, input_len));
    // One failing derive makes the status an error, yet both texts are still handed over, so the
    // caller also gets the expansions that succeeded.
    velto_status status = printout.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR;
    if (answer(status, printout.out, {}, output, output_len) == VELTO_STATUS_OUT_OF_MEMORY) {
      return VELTO_STATUS_OUT_OF_MEMORY;
    }
    // The output already belongs to the caller at this point. If the second text cannot be
    // allocated, the first is freed and its pointer and length are reset.
    if (answer(status, printout.err, {}, errors, errors_len) == VELTO_STATUS_OUT_OF_MEMORY) {
      velto_free(*output);
      *output = nullptr;
      *output_len = 0;
      return VELTO_STATUS_OUT_OF_MEMORY;
    }
    return status;
  });
}
