#pragma once
// A dictionary that keeps the order in which keys were added: iteration, and so every "first match",
// follows insertion order. Entries live in a vector; an index maps each key to its position.
// Adding a key that is already present keeps the first value and tells the caller, who logs it.
// Lookups accept any type comparable with the key (a string_view for string keys).

#include "framework/Exceptions.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace kvx {

template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Adds `key` at the end; false (and nothing changes) when it is already present.
    bool TryAdd(K key, V value) {
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (!inserted) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Replaces the value of a present key in place (its position is kept), or adds it at the end.
    void Set(K key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        TryAdd(std::move(key), std::move(value));
    }

    // Removes `key`; later entries move up one place. False when it was not present.
    template <class Q>
    bool Remove(const Q& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t pos = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [k, p] : index_)
            if (p > pos) --p;
        return true;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    template <class Q>
    bool Contains(const Q& key) const {
        return index_.find(key) != index_.end();
    }

    // The value of `key`, or null. The pointer is good until the next change of the map.
    template <class Q>
    V* Find(const Q& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    template <class Q>
    const V* Find(const Q& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // The value of `key`; KeyNotFoundException when absent.
    template <class Q>
    V& At(const Q& key) {
        if (V* v = Find(key)) return *v;
        throw tavro::KeyNotFoundException("The given key was not present in the dictionary.");
    }
    template <class Q>
    const V& At(const Q& key) const {
        if (const V* v = Find(key)) return *v;
        throw tavro::KeyNotFoundException("The given key was not present in the dictionary.");
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Entries in insertion order. Keys are read-only; change values through Find, At or Set.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const value_type& EntryAt(std::size_t position) const { return entries_.at(position); }

private:
    std::vector<value_type> entries_;
    std::map<K, std::size_t, std::less<>> index_;
};

}  // namespace kvx
