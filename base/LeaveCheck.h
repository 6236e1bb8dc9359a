// Asked before home or next throws an unfinished room away: a big tick (leave) and a big
// cross (stay), and a spoken "Leave the room?". Staying, or no answer for a while, gives the
// room back as it was.
#pragma once

#include <functional>
#include <memory>

#include "base/AskLayer.h"

class LeaveCheck : public AskLayer {
  public:
    static std::shared_ptr<LeaveCheck> create(std::function<void()> leave);
    using engine::Layer::init;
    bool init(std::function<void()> leave);

  private:
    void began(engine::Vec2 p) override;

    std::function<void()> leave_;
    engine::Node* tick_ = nullptr;
    engine::Node* cross_ = nullptr;
};
