// Peak heap of decoding each dataset with libprotobuf C++: every payload decoded and kept, once
// on the heap (the peak of live bytes requested through operator new, above what was live
// before) and once into one arena (the bytes the arena took from the heap, and those it used).
//
//   cpp_peak_heap DATASET_FILE...   prints one line per dataset:
//   NAME heap=BYTES arena_allocated=BYTES arena_used=BYTES
#include <google/protobuf/arena.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "datasets.h"

namespace {

// Each block carries its size in front of it, so that unsized deletes count too.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;

void* counted_allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  live_bytes += size;
  if (live_bytes > peak_bytes) peak_bytes = live_bytes;
  return block + kHeader;
}

void counted_free(void* pointer) {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  live_bytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

template <class M>
std::size_t heap_peak(const Dataset& dataset) {
  std::vector<std::unique_ptr<M>> messages;
  messages.reserve(dataset.payloads.size());
  const std::size_t before = live_bytes;
  peak_bytes = live_bytes;
  for (const std::string& payload : dataset.payloads) {
    auto message = std::make_unique<M>();
    message->ParseFromString(payload);
    messages.push_back(std::move(message));
  }
  return peak_bytes - before;
}

template <class M>
void report(const Dataset& dataset) {
  const std::size_t heap = heap_peak<M>(dataset);
  google::protobuf::Arena arena;
  for (const std::string& payload : dataset.payloads)
    google::protobuf::Arena::CreateMessage<M>(&arena)->ParseFromString(payload);
  std::printf("%s heap=%zu arena_allocated=%llu arena_used=%llu\n", dataset.name.c_str(), heap,
              static_cast<unsigned long long>(arena.SpaceAllocated()),
              static_cast<unsigned long long>(arena.SpaceUsed()));
}

}  // namespace

void* operator new(std::size_t size) {
  return counted_allocate(size);
}
void* operator new[](std::size_t size) {
  return counted_allocate(size);
}
void operator delete(void* pointer) noexcept {
  counted_free(pointer);
}
void operator delete[](void* pointer) noexcept {
  counted_free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  counted_free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  counted_free(pointer);
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const Dataset dataset = load_dataset(argv[i]);
    with_message_type(dataset.type,
                      [&](auto type) { report<typename decltype(type)::Type>(dataset); });
  }
  return 0;
}
