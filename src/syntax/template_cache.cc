// The templates of `VELTO_TEMPLATE`, lexed once per thread and kept by the address of their
// text.
#include "syntax/quote.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velto::syntax {

namespace {

// The templates a thread has lexed, by the address of their text: open addressing with linear
// probing, the table kept at most half full. Each template lives on the heap, so growing the
// table moves no template and the references handed out stay valid.
class TemplateCache {
 public:
  TemplateCache() = default;
  TemplateCache(const TemplateCache&) = delete;
  TemplateCache& operator=(const TemplateCache&) = delete;
  ~TemplateCache() {
    for (const Slot& slot : slots_)
      delete slot.parsed;
  }

  const Result<Template>& get(const char* text) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    Slot& slot = find(slots_, text);
    if (slot.text == nullptr) {
      // The slot is taken only once its template exists: a parse or an allocation that fails
      // (exhausted memory) leaves it free, not naming a template that is not there.
      const Result<Template>* parsed = new Result<Template>(Template::parse(text));
      slot.text = text;
      slot.parsed = parsed;
      ++count_;
    }
    return *slot.parsed;
  }

 private:
  struct Slot {
    const char* text = nullptr;
    // Owned by the cache.
    const Result<Template>* parsed = nullptr;
  };

  // The slot of `text` in `slots` (a power of two of them, at least one free), or the free
  // slot where it belongs.
  static Slot& find(std::vector<Slot>& slots, const char* text) {
    std::uint64_t hash = reinterpret_cast<std::uintptr_t>(text);
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    const std::size_t mask = slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (slots[i].text != text && slots[i].text != nullptr)
      i = (i + 1) & mask;
    return slots[i];
  }

  void grow() {
    std::vector<Slot> larger(slots_.empty() ? 128 : 2 * slots_.size());
    for (Slot& slot : slots_) {
      if (slot.text != nullptr) find(larger, slot.text) = slot;
    }
    slots_ = std::move(larger);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace

const Result<Template>& cached_template(const char* text) {
  thread_local TemplateCache cache;
  return cache.get(text);
}

}  // namespace velto::syntax
