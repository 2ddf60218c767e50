#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace flk::logic {

// An element name with its hash, read once and then used in every index the element is looked up
// in.
struct NameKey {
  std::string_view name;
  std::uint64_t hash = 0;
};

namespace name_hash {
inline constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
inline constexpr std::uint64_t kPrime = 1099511628211ULL;
inline std::uint64_t step(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * kPrime;
}
}  // namespace name_hash

// The key of a name that ends at its first NUL: its hash and its length in one pass.
inline NameKey nameKey(const char* name) {
  std::uint64_t hash = name_hash::kOffsetBasis;
  std::size_t length = 0;
  for (; name[length] != '\0'; ++length) {
    hash = name_hash::step(hash, name[length]);
  }
  return {std::string_view(name, length), hash};
}

// Values kept under element names, built once from a table and then only read. Every element of
// a registry is looked up in several such indexes, so a look-up by a node's name reads the name
// once (its hash and its length in one pass) and compares it with the few keys of its probe run
// in an open-addressing table whose size is a power of two. Keys are views of static text.
template <typename Value>
class NameIndex {
 public:
  // The value under the name, added empty when the name is new.
  Value& operator[](std::string_view name) {
    const std::uint64_t hash = hashOf(name);
    if (const std::size_t at = position(name, hash); at != kAbsent) {
      return slots_[at].value;
    }
    if (2 * (count_ + 1) > slots_.size()) {
      grow();
    }
    ++count_;
    Slot& slot = freeSlot(hash);
    slot = Slot{name, hash, Value{}, true};
    return slot.value;
  }

  // The value under the name, or null; the name ends at its first NUL.
  const Value* find(const char* name) const { return find(nameKey(name)); }
  const Value* find(const NameKey& key) const { return find(key.name, key.hash); }
  const Value* find(std::string_view name) const { return find(name, hashOf(name)); }

  // Calls visit(name, value) for every entry.
  template <typename Visit>
  void forEach(Visit visit) {
    for (Slot& slot : slots_) {
      if (slot.used) {
        visit(slot.key, slot.value);
      }
    }
  }

 private:
  struct Slot {
    std::string_view key;
    std::uint64_t hash = 0;
    Value value{};
    bool used = false;
  };

  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  static std::uint64_t hashOf(std::string_view name) {
    std::uint64_t hash = name_hash::kOffsetBasis;
    for (const char c : name) {
      hash = name_hash::step(hash, c);
    }
    return hash;
  }

  std::size_t mask() const { return slots_.size() - 1; }

  // Names are a few letters long: comparing them here costs less than a call.
  static bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
      return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) {
        return false;
      }
    }
    return true;
  }

  const Value* find(std::string_view name, std::uint64_t hash) const {
    const std::size_t at = position(name, hash);
    return at == kAbsent ? nullptr : &slots_[at].value;
  }

  std::size_t position(std::string_view name, std::uint64_t hash) const {
    if (slots_.empty()) {
      return kAbsent;
    }
    for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
      const Slot& slot = slots_[at];
      if (!slot.used) {
        return kAbsent;
      }
      if (slot.hash == hash && sameText(slot.key, name)) {
        return at;
      }
    }
  }

  Slot& freeSlot(std::uint64_t hash) {
    std::size_t at = hash & mask();
    while (slots_[at].used) {
      at = (at + 1) & mask();
    }
    return slots_[at];
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>(old.empty() ? 16 : 2 * old.size());
    for (Slot& slot : old) {
      if (slot.used) {
        freeSlot(slot.hash) = std::move(slot);
      }
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace flk::logic
