// Where pictures go in the page's shared textures: rows ("shelves") filled left to right, a
// new row when one is full, a new texture when the rows reach the bottom. Pictures arrive one
// by one as they are first drawn, so nothing is sorted. Plain arithmetic, free of the browser.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace engine::web {

class Shelves {
  public:
    struct Spot {
        int page = 0;  // 0 is the first texture made
        int x = 0, y = 0;
    };

    explicit Shelves(int side) : side_(side) {}

    int side() const { return side_; }
    int pages() const { return static_cast<int>(pages_.size()); }

    // A place for a box of `width` x `height`, or none when it is larger than a texture.
    std::optional<Spot> place(int width, int height) {
        if (width <= 0 || height <= 0 || width > side_ || height > side_) return std::nullopt;
        if (pages_.empty()) pages_.emplace_back();
        Page* p = &pages_.back();
        if (p->x + width > side_) {
            p->y += p->shelfHeight;
            p->x = 0;
            p->shelfHeight = 0;
        }
        if (p->y + height > side_) {
            pages_.emplace_back();
            p = &pages_.back();
        }
        const Spot spot{pages() - 1, p->x, p->y};
        p->x += width;
        p->shelfHeight = std::max(p->shelfHeight, height);
        return spot;
    }

    void clear() { pages_.clear(); }

  private:
    struct Page {
        int x = 0, y = 0, shelfHeight = 0;
    };
    int side_;
    std::vector<Page> pages_;
};

}  // namespace engine::web
