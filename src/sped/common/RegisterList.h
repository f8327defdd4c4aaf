#pragma once
// An owning list of registers, in insertion order: a register added stays
// where it is while others are added after it.

#include <memory>
#include <vector>

namespace qk::sped {

template <class T>
class RegisterList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    T& GetItem(int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const T& GetItem(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    // The last register; the list's index check raises on an empty list.
    T& Last() { return GetItem(Count() - 1); }
    T& New() { return *items_.emplace_back(std::make_unique<T>()); }
    T& NewItem() { return New(); }
    void Clear() { items_.clear(); }

    struct Iterator {
        typename std::vector<std::unique_ptr<T>>::const_iterator at;
        T& operator*() const { return **at; }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {items_.begin()}; }
    Iterator end() const { return {items_.end()}; }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace qk::sped
