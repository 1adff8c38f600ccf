#pragma once
// A read-only view of a dictionary: reads go to the wrapped map, and every change fails with
// NotSupportedException "This dictionary is read-only". The view shares ownership of the map.

#include "framework/Exceptions.h"
#include "framework/OrderedMap.h"

#include <cstddef>
#include <memory>

namespace tavro {

template <class K, class V>
class ReadOnlyDictionary {
public:
    using Map = kvx::OrderedMap<K, V>;

    explicit ReadOnlyDictionary(std::shared_ptr<const Map> map) : map_(std::move(map)) {
        if (!map_) throw ArgumentNullException("dictionary");
    }

    template <class Q>
    bool ContainsKey(const Q& key) const { return map_->Contains(key); }
    template <class Q>
    const V* Find(const Q& key) const { return map_->Find(key); }
    template <class Q>
    const V& At(const Q& key) const { return map_->At(key); }
    template <class Q>
    bool TryGetValue(const Q& key, V& value) const {
        const V* found = map_->Find(key);
        value = found ? *found : V{};
        return found != nullptr;
    }
    std::size_t Count() const { return map_->Count(); }
    auto begin() const { return map_->begin(); }
    auto end() const { return map_->end(); }

    [[noreturn]] void Add(const K&, const V&) { ReadOnly(); }
    [[noreturn]] void Set(const K&, const V&) { ReadOnly(); }
    [[noreturn]] void Remove(const K&) { ReadOnly(); }
    [[noreturn]] void Clear() { ReadOnly(); }

private:
    [[noreturn]] static void ReadOnly() { throw NotSupportedException("This dictionary is read-only"); }
    std::shared_ptr<const Map> map_;
};

}  // namespace tavro
