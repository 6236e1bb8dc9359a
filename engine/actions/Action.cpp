#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/ProgressTarget.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0.0;
}

void Action::step(double dt) {
    if (stopped_) return;
    elapsed_ += dt;
    if (duration_ <= 0.0) {
        update(1.0);
        return;
    }
    update(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

bool Action::isDone() const {
    return stopped_ || (duration_ >= 0.0 && elapsed_ >= duration_ - kTimeEpsilon);
}

namespace {

class Delay final : public Action {
  public:
    explicit Delay(double d) : Action(d) {}
    void update(double) override {}
};

class Call final : public Action {
  public:
    explicit Call(std::function<void()> fn) : Action(0.0), fn_(std::move(fn)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        fired_ = false;
    }
    void update(double progress) override {
        if (fired_ || stopped_ || progress < 1.0) return;
        fired_ = true;
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
    bool fired_ = false;
};

double totalDuration(const std::vector<ActionPtr>& steps) {
    double d = 0.0;
    for (const auto& s : steps) d += std::max(0.0, s->getDuration());
    return d;
}

class Sequence final : public Action {
  public:
    explicit Sequence(std::vector<ActionPtr> steps)
        : Action(totalDuration(steps)), steps_(std::move(steps)) {
        double t = 0.0;
        for (const auto& s : steps_) {
            starts_.push_back(t);
            t += std::max(0.0, s->getDuration());
        }
    }
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        current_ = -1;
        finishedUpTo_ = -1;
    }
    void step(double dt) override {
        if (stopped_) return;
        elapsed_ += dt;
        advanceTo(elapsed_);
    }
    void update(double progress) override { advanceTo(progress * duration_); }
    void stop() override {
        Action::stop();
        for (auto& s : steps_) s->stop();
    }

  private:
    void startStep(int i) {
        steps_[i]->startWithTarget(target_);
        current_ = i;
    }
    void finishStep(int i) {
        steps_[i]->update(1.0);
        finishedUpTo_ = i;
    }

    void advanceTo(double t) {
        const int n = static_cast<int>(steps_.size());
        // The last step whose start has been reached.
        int k = -1;
        for (int i = 0; i < n; ++i)
            if (starts_[i] <= t + kTimeEpsilon) k = i;
        if (k < 0) return;
        if (k < current_) {  // an easing moved time back: replay from that step
            finishedUpTo_ = k - 1;
            startStep(k);
        }
        for (int i = std::max(0, finishedUpTo_ + 1); i <= k && !stopped_; ++i) {
            if (i != current_) startStep(i);
            const double d = std::max(0.0, steps_[i]->getDuration());
            const double local = t - starts_[i];
            if (i < k || local >= d - kTimeEpsilon) {
                finishStep(i);
            } else {
                steps_[i]->update(d > 0.0 ? std::clamp(local / d, 0.0, 1.0) : 1.0);
                break;
            }
        }
    }

    std::vector<ActionPtr> steps_;
    std::vector<double> starts_;
    int current_ = -1;
    int finishedUpTo_ = -1;
};

class RepeatForever final : public Action {
  public:
    explicit RepeatForever(ActionPtr inner) : Action(-1.0), inner_(std::move(inner)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        cycle_ = 0.0;
        inner_->startWithTarget(t);
    }
    void step(double dt) override {
        if (stopped_) return;
        const double d = std::max(0.0, inner_->getDuration());
        cycle_ += dt;
        if (d <= kTimeEpsilon) {  // an empty cycle runs once a frame
            inner_->update(1.0);
            if (!stopped_) inner_->startWithTarget(target_);
            cycle_ = 0.0;
            return;
        }
        while (!stopped_ && cycle_ >= d - kTimeEpsilon) {
            inner_->update(1.0);
            cycle_ -= d;
            if (stopped_) return;
            inner_->startWithTarget(target_);
        }
        if (!stopped_) inner_->update(std::clamp(cycle_ / d, 0.0, 1.0));
    }
    void update(double) override {}
    void stop() override {
        Action::stop();
        inner_->stop();
    }

  private:
    ActionPtr inner_;
    double cycle_ = 0.0;
};

class Interval : public Action {
  protected:
    using Action::Action;
    static float lerp(float a, float b, double p) { return static_cast<float>(a + (b - a) * p); }
};

class MoveTo final : public Interval {
  public:
    MoveTo(double d, Vec2 to) : Interval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getPosition();
    }
    void update(double p) override {
        target_->setPosition(lerp(from_.x, to_.x, p), lerp(from_.y, to_.y, p));
    }

  private:
    Vec2 to_, from_;
};

// Moves the node by its delta, counted from where this move last put it: a node that code
// places while it shakes (the hand pointer sent to a hint) stays there and shakes around it.
class MoveBy final : public Interval {
  public:
    MoveBy(double d, Vec2 delta) : Interval(d), delta_(delta) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        base_ = t->getPosition();
        placed_ = base_;
    }
    void update(double p) override {
        base_ = base_ + (target_->getPosition() - placed_);
        placed_ = {lerp(base_.x, base_.x + delta_.x, p), lerp(base_.y, base_.y + delta_.y, p)};
        target_->setPosition(placed_.x, placed_.y);
    }

  private:
    Vec2 delta_, base_, placed_;
};

class ScaleTo final : public Interval {
  public:
    ScaleTo(double d, float sx, float sy) : Interval(d), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        fromX_ = t->getScaleX();
        fromY_ = t->getScaleY();
    }
    void update(double p) override {
        target_->setScale(lerp(fromX_, toX_, p), lerp(fromY_, toY_, p));
    }

  private:
    float toX_, toY_, fromX_ = 1.f, fromY_ = 1.f;
};

class FadeTo final : public Interval {
  public:
    FadeTo(double d, std::uint8_t to) : Interval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getOpacity();
    }
    void update(double p) override {
        target_->setOpacity(static_cast<std::uint8_t>(std::lround(lerp(from_, to_, p))));
    }

  private:
    float to_, from_ = 255.f;
};

class TintTo final : public Interval {
  public:
    TintTo(double d, Color3B to) : Interval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getColor();
    }
    void update(double p) override {
        auto c = [p](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * p));
        };
        target_->setColor({c(from_.r, to_.r), c(from_.g, to_.g), c(from_.b, to_.b)});
    }

  private:
    Color3B to_, from_;
};

class RotateTo final : public Interval {
  public:
    RotateTo(double d, float to) : Interval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getRotation();
    }
    void update(double p) override { target_->setRotation(lerp(from_, to_, p)); }

  private:
    float to_, from_ = 0.f;
};

class ProgressTo final : public Interval {
  public:
    ProgressTo(double d, float to) : Interval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        bar_ = dynamic_cast<ProgressTarget*>(t);
        from_ = bar_ ? bar_->getPercentage() : 0.f;
    }
    void update(double p) override {
        if (bar_) bar_->setPercentage(lerp(from_, to_, p));
    }

  private:
    float to_, from_ = 0.f;
    ProgressTarget* bar_ = nullptr;
};

class Ease final : public Action {
  public:
    Ease(ActionPtr inner, double (*fn)(double))
        : Action(inner->getDuration()), inner_(std::move(inner)), fn_(fn) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        inner_->startWithTarget(t);
    }
    void update(double p) override {
        if (!stopped_) inner_->update(fn_(p));
    }
    void stop() override {
        Action::stop();
        inner_->stop();
    }

  private:
    ActionPtr inner_;
    double (*fn_)(double);
};

double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

}  // namespace

namespace easing {
double cubicInOut(double t) {
    t *= 2.0;
    if (t < 1.0) return 0.5 * t * t * t;
    t -= 2.0;
    return 0.5 * (t * t * t + 2.0);
}
double exponentialInOut(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    t *= 2.0;
    if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0));
    return 0.5 * (2.0 - std::pow(2.0, -10.0 * (t - 1.0)));
}
double bounceInOut(double t) {
    if (t < 0.5) return (1.0 - bounceOut(1.0 - 2.0 * t)) * 0.5;
    return bounceOut(2.0 * t - 1.0) * 0.5 + 0.5;
}
}  // namespace easing

ActionPtr delayTime(double s) {
    return std::make_shared<Delay>(s);
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_shared<Call>(std::move(fn));
}
ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_shared<Sequence>(std::move(steps));
}
ActionPtr repeatForever(ActionPtr inner) {
    return std::make_shared<RepeatForever>(std::move(inner));
}
ActionPtr moveTo(double s, Vec2 to) {
    return std::make_shared<MoveTo>(s, to);
}
ActionPtr moveBy(double s, Vec2 delta) {
    return std::make_shared<MoveBy>(s, delta);
}
ActionPtr scaleTo(double s, float scale) {
    return std::make_shared<ScaleTo>(s, scale, scale);
}
ActionPtr scaleTo(double s, float sx, float sy) {
    return std::make_shared<ScaleTo>(s, sx, sy);
}
ActionPtr fadeIn(double s) {
    return std::make_shared<FadeTo>(s, 255);
}
ActionPtr fadeOut(double s) {
    return std::make_shared<FadeTo>(s, 0);
}
ActionPtr fadeTo(double s, std::uint8_t o) {
    return std::make_shared<FadeTo>(s, o);
}
ActionPtr tintTo(double s, Color3B c) {
    return std::make_shared<TintTo>(s, c);
}
ActionPtr rotateTo(double s, float deg) {
    return std::make_shared<RotateTo>(s, deg);
}
ActionPtr progressTo(double s, float pct) {
    return std::make_shared<ProgressTo>(s, pct);
}
ActionPtr easeCubicInOut(ActionPtr a) {
    return std::make_shared<Ease>(std::move(a), easing::cubicInOut);
}
ActionPtr easeExponentialInOut(ActionPtr a) {
    return std::make_shared<Ease>(std::move(a), easing::exponentialInOut);
}
ActionPtr easeBounceInOut(ActionPtr a) {
    return std::make_shared<Ease>(std::move(a), easing::bounceInOut);
}

}  // namespace engine
