// The parents' gate before anything that leaves the game (a store page, a link, a web page):
// hold the big button for three seconds while a number is spoken, then tap that number among
// four. A wrong number, the close button or no answer for a while gives the screen back and
// does nothing else.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "base/AskLayer.h"

class ParentalGate : public AskLayer {
  public:
    static constexpr double kHoldSeconds = 3.0;
    static constexpr int kChoices = 4;

    static std::shared_ptr<ParentalGate> create(std::function<void()> passed);
    using engine::Layer::init;
    bool init(std::function<void()> passed);

    // The number spoken during the hold (1 to 9); 0 before the first hold.
    int spokenNumber() const { return number_; }

  private:
    void began(engine::Vec2 p) override;
    void moved(engine::Vec2 p) override;
    void ended() override;
    void startHold();
    void stopHold();
    void showChoices();

    std::function<void()> passed_;
    engine::Node* hold_ = nullptr;
    engine::Node* fill_ = nullptr;
    engine::Node* close_ = nullptr;
    engine::Node* hint_ = nullptr;
    engine::Node* bar_ = nullptr;
    std::array<engine::Sprite*, kChoices> choices_{};
    std::array<int, kChoices> shown_{};
    engine::ActionPtr holding_;
    bool choosing_ = false;
    int number_ = 0;
};

namespace game {
// Runs `then` at once when the family has no gate; otherwise lays the gate over the running
// scene and runs `then` once, when a grown-up has passed it.
void askParent(std::function<void()> then);
}  // namespace game
