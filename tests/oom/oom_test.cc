// Exhausted memory inside the core, driven for real: this binary replaces the global operator
// new with one that can fail the Nth allocation, and each case fails every allocation of a call
// in turn, from the first to the last. Every failure must come out of the C interface as
// VELTO_STATUS_OUT_OF_MEMORY with no text, nothing may leak (LeakSanitizer checks the sanitized
// builds at exit), and the next call, with memory to spare, must answer exactly what a call
// answers that never failed: no cache or table of the core is left half-built.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "proto_bytes.h"
#include "velto.h"

namespace {

// The allocations that still succeed before one fails; negative while failures are off.
long allocations_before_failure = -1;
// The allocations made since the count was last reset.
long allocations_made = 0;
// The allocations that the last call of the C interface made.
long allocations_of_call = 0;

void* allocate(std::size_t size) {
  ++allocations_made;
  if (allocations_before_failure == 0) {
    allocations_before_failure = -1;
    throw std::bad_alloc();
  }
  if (allocations_before_failure > 0) --allocations_before_failure;
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

// One call of the C interface: its status and its texts, copied and released.
struct Answer {
  velto_status status;
  bool has_text;
  std::string text;
  std::string errors;
};

using Call = std::function<Answer()>;

// Answers `status` with the text at `output` (and at `errors` when given), which it releases.
// Called as soon as the core returns: from here on no allocation fails or counts as the core's.
Answer take(velto_status status, char* output, size_t output_len, char* errors = nullptr,
            size_t errors_len = 0) {
  allocations_before_failure = -1;
  allocations_of_call = allocations_made;
  Answer answer{status, output != nullptr, {}, {}};
  if (output != nullptr) answer.text.assign(output, output_len);
  if (errors != nullptr) answer.errors.assign(errors, errors_len);
  velto_free(output);
  velto_free(errors);
  return answer;
}

Call expand(std::uint32_t derive, std::string input) {
  return [derive, input = std::move(input)] {
    char* output = nullptr;
    size_t length = 0;
    velto_status status = velto_expand(derive, input.data(), input.size(), &output, &length);
    return take(status, output, length);
  };
}

Call expand_file(std::string input) {
  return [input = std::move(input)] {
    char* output = nullptr;
    char* errors = nullptr;
    size_t output_len = 0;
    size_t errors_len = 0;
    velto_status status = velto_expand_file(VELTO_EXPAND_ITEMS, "items.rs", 8, input.data(),
                                            input.size(), &output, &output_len, &errors,
                                            &errors_len);
    return take(status, output, output_len, errors, errors_len);
  };
}

Call generate(std::string descriptor_set) {
  return [set = std::move(descriptor_set)] {
    char* output = nullptr;
    size_t length = 0;
    velto_status status = velto_generate(reinterpret_cast<const std::uint8_t*>(set.data()),
                                         set.size(), "", 0, &output, &length);
    return take(status, output, length);
  };
}

// Makes `call` with the allocation after the first `failing` ones failing: its answer, and
// whether that allocation was reached (the call failed) or the call made fewer.
std::pair<Answer, bool> failing_at(const Call& call, long failing) {
  allocations_made = 0;
  allocations_before_failure = failing;
  Answer answer = call();
  return {answer, allocations_of_call > failing};
}

// Fails each allocation of `call` in turn, from the first, until a call makes fewer: each
// failed call must answer out of memory and no text. The first round starts with the core
// fresh, so that the tables it fills on first use are filled under failures too; the second
// checks after each failed call that the next one answers what the call answers unfailed, the
// last answer of the first round, whose status must be `expected`.
void sweep(const Call& call, velto_status expected) {
  Answer reference;
  for (long failing = 0;; ++failing) {
    auto [answer, reached] = failing_at(call, failing);
    if (!reached) {
      ASSERT_GT(failing, 0) << "the call allocates nothing";
      reference = answer;
      break;
    }
    ASSERT_EQ(answer.status, VELTO_STATUS_OUT_OF_MEMORY) << "first round, allocation " << failing
                                                         << ": " << answer.text << answer.errors;
    ASSERT_FALSE(answer.has_text) << "first round, allocation " << failing;
  }
  ASSERT_EQ(reference.status, expected) << reference.text << reference.errors;
  for (long failing = 0;; ++failing) {
    auto [answer, reached] = failing_at(call, failing);
    if (reached) {
      ASSERT_EQ(answer.status, VELTO_STATUS_OUT_OF_MEMORY)
          << "allocation " << failing << ": " << answer.text << answer.errors;
      ASSERT_FALSE(answer.has_text) << "allocation " << failing;
      answer = failing_at(call, -1).first;
    }
    ASSERT_EQ(answer.status, reference.status) << "after allocation " << failing;
    ASSERT_EQ(answer.text, reference.text) << "after allocation " << failing;
    ASSERT_EQ(answer.errors, reference.errors) << "after allocation " << failing;
    if (!reached) break;
  }
}

constexpr const char* kMessage = R"rs(
  pub struct Order {
    #[velto(uint64, tag = "1")] pub id: u64,
    #[velto(string, optional, default = "none")] pub note: Option<String>,
    #[velto(sint32, repeated)] pub deltas: Vec<i32>,
    #[velto(bytes = "bytes")] pub raw: ::velto::bytes::Bytes,
    #[velto(enumeration = "State", default = "Open")] pub state: i32,
    #[velto(message, repeated)] pub lines: Vec<Line>,
    #[velto(btree_map = "string, enumeration(State)")] pub flags: BTreeMap<String, i32>,
    #[velto(oneof = "Payment", tags = "20, 21")] pub payment: Option<Payment>,
    #[velto(unknown_fields)] pub unknown: ::velto::UnknownFields,
  })rs";

TEST(OutOfMemory, EveryFailedAllocationOfADeriveIsACleanStatus) {
  sweep(expand(VELTO_DERIVE_MESSAGE, kMessage), VELTO_STATUS_OK);
  sweep(expand(VELTO_DERIVE_ENUMERATION, "pub enum State { Open = 0, Closed = -1 }"),
        VELTO_STATUS_OK);
  sweep(expand(VELTO_DERIVE_ONEOF,
               "pub enum Payment { #[velto(string, tag = \"20\")] Card(String), "
               "#[velto(message, tag = \"21\")] Voucher(Voucher) }"),
        VELTO_STATUS_OK);
}

TEST(OutOfMemory, AFailedAllocationWhileReportingAnErrorIsACleanStatus) {
  sweep(expand(VELTO_DERIVE_MESSAGE,
               "struct S { #[velto(int32)] a: i32, #[velto(map = \"string, int32\", packed)] "
               "b: M }"),
        VELTO_STATUS_ERROR);
}

TEST(OutOfMemory, EveryFailedAllocationOfTheToolsEntryIsACleanStatus) {
  sweep(expand_file(R"rs(
          #[derive(velto::Message)]
          struct Point { #[velto(sint32)] x: i32, #[velto(string, repeated)] names: Vec<String> }
          mod shapes {
              #[derive(velto::Enumeration)]
              enum Shape { Round = 0, Square = 1 }
          }
          #[derive(velto::Message)]
          struct Broken { a: i32 })rs"),
        VELTO_STATUS_ERROR);
}

TEST(OutOfMemory, EveryFailedAllocationOfTheGeneratorIsACleanStatus) {
  using velto::test::Proto;
  Proto field = Proto().text(1, "count").number(3, 1).number(4, 1).number(5, 5);
  Proto message = Proto().text(1, "Counter").message(2, field);
  Proto file = Proto().text(1, "counter.proto").text(2, "demo").message(4, message).text(12,
                                                                                        "proto3");
  sweep(generate(Proto().message(1, file).bytes()), VELTO_STATUS_OK);
}

}  // namespace
