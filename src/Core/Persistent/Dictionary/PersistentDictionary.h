#pragma once

// Base of small designer-filled lookup tables shipped with the app. A subclass gives
// the entries; each entry carries its own key. The first lookup of each key is
// remembered, a miss included (as the zero entry), and the memory is never cleared.
//
//   struct CellStyle : IValue<bool> { bool key; std::string sprite; bool id() const override { return key; } };
//   class InboxCellStyles : public PersistentDictionary<bool, CellStyle> {
//       std::span<const CellStyle> values() const override { return styles; }
//       std::vector<CellStyle> styles;
//   };
//
// Main thread only.

#include <map>
#include <span>

namespace Palquin::Core::Persistent::Dictionary {

template <class TKey>
struct IValue {
    virtual ~IValue() = default;
    virtual TKey id() const = 0;
};

template <class TKey, class TValue>
class PersistentDictionary {
public:
    virtual ~PersistentDictionary() = default;

    const TValue& Get(const TKey& id) {
        auto it = _dictionary.find(id);
        if (it != _dictionary.end()) return it->second;
        TValue found{};
        for (const auto& entry : values()) {
            if (entry.id() == id) {
                found = entry;
                break;
            }
        }
        return _dictionary.emplace(id, std::move(found)).first->second;
    }
    const TValue& operator[](const TKey& id) { return Get(id); }

protected:
    virtual std::span<const TValue> values() const = 0;

private:
    std::map<TKey, TValue> _dictionary;
};

}  // namespace Palquin::Core::Persistent::Dictionary
