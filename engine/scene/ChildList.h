// A node's children in drawing order: one array with free room at both ends, so a child put in
// front of all the others (a falling z) or the first one taken out (the oldest) moves nothing,
// and one put or taken anywhere moves only the shorter side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ChildList {
  public:
    using Ptr = std::shared_ptr<T>;

    std::span<const Ptr> view() const { return {slots_.data() + head_, count_}; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Ptr& operator[](std::size_t i) const { return slots_[head_ + i]; }
    const Ptr* begin() const { return slots_.data() + head_; }
    const Ptr* end() const { return slots_.data() + head_ + count_; }

    void insert(std::size_t index, Ptr p) {
        const bool front = index < count_ - index;  // the shorter side moves
        if (front ? head_ == 0 : head_ + count_ == slots_.size()) {
            // No room on that side: moving the other side could cost the whole array on every
            // add, so the children are put back in the middle of room for twice their number.
            recentre();
        }
        Ptr* first = slots_.data() + head_;
        if (front) {
            std::move(first, first + index, first - 1);
            --head_;
        } else {
            std::move_backward(first + index, first + count_, first + count_ + 1);
        }
        slots_[head_ + index] = std::move(p);
        ++count_;
    }

    // Takes the child at the index out and gives it back.
    Ptr erase(std::size_t index) {
        Ptr* first = slots_.data() + head_;
        Ptr out = std::move(first[index]);
        if (index < count_ - 1 - index) {
            std::move_backward(first, first + index, first + index + 1);
            ++head_;
        } else {
            std::move(first + index + 1, first + count_, first + index);
        }
        --count_;
        if (count_ == 0) head_ = slots_.size() / 2;
        return out;
    }

  private:
    // At least as much free room as there are children, half of it on either side: the next
    // count / 2 adds at either end move nothing, which pays for this copy.
    void recentre() {
        const std::size_t capacity = std::max<std::size_t>(8, count_ * 2 + 2);
        std::vector<Ptr> room(std::max(capacity, slots_.size()));
        const std::size_t head = (room.size() - count_) / 2;
        std::move(slots_.begin() + static_cast<std::ptrdiff_t>(head_),
                  slots_.begin() + static_cast<std::ptrdiff_t>(head_ + count_),
                  room.begin() + static_cast<std::ptrdiff_t>(head));
        slots_ = std::move(room);
        head_ = head;
    }

    std::vector<Ptr> slots_;  // every slot outside [head_, head_ + count_) is empty
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
