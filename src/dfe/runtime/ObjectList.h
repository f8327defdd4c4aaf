#pragma once
// The owning list of the document models: items live as long as the list
// holds them, and are appended in call order.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/Format.h"

namespace qk {

template <class T>
class TQkObjectList {
public:
    TQkObjectList() = default;
    TQkObjectList(const TQkObjectList&) = delete;
    TQkObjectList& operator=(const TQkObjectList&) = delete;
    virtual ~TQkObjectList() = default;

    T& Items(int index) { return *items_.at(Checked(index)); }
    const T& Items(int index) const { return *items_.at(Checked(index)); }

    // Creates one item, appends it and returns it.
    virtual T& New() {
        items_.push_back(std::make_unique<T>());
        return *items_.back();
    }

    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    void Delete(int index) { items_.erase(items_.begin() + Checked(index)); }

private:
    std::size_t Checked(int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("List index out of bounds (" + IntToStr(index) + ")");
        return static_cast<std::size_t>(index);
    }

    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace qk
