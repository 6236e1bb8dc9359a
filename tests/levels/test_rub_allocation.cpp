// A counted rub move touches one opacity and one scale: it must not allocate. The whole test
// binary's operator new counts while `g_counting` is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

#include "levels/LevelFixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every plain form is replaced together: a sanitizer's allocator must never see memory from
// one of its own forms freed by ours, or the other way round.
namespace {
void* countedAlloc(std::size_t n) noexcept {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace
void* operator new(std::size_t n) {
    if (void* p = countedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = countedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace engine;

// A hundred counted moves of a held rub tool, after one that starts its sound and particle:
// the number of allocations they made, and the progress they added.
template <class Level>
class RubAllocation : public test::LevelTest<Level> {
  protected:
    std::pair<long, float> hundredCountedMoves(int tool) {
        this->holdOverTarget(tool);
        CleaningLevel* level = this->level_;
        Node* held = level->toolNode(tool);
        const Vec2 over = held->getParent()->convertToWorldSpace(held->getPosition());
        auto& dispatcher = Director::instance().getEventDispatcher();
        Touch t;
        t.id = 0;
        t.location = over;
        dispatcher.dispatchTouch(TouchPhase::Moved, t);  // warm: the rub sound and particle start
        const float before = level->progressFill()->getScaleX();
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < 100; ++i) {
            t.location = over + Vec2{i % 2 == 0 ? 3.f : -3.f, 0.f};
            dispatcher.dispatchTouch(TouchPhase::Moved, t);
        }
        g_counting = false;
        return {g_allocations.load(), level->progressFill()->getScaleX() - before};
    }
};

class OneNodeRub : public RubAllocation<GamePlaySceneCleaning> {};

TEST_F(OneNodeRub, ACountedMoveAllocatesNothing) {
    const auto [allocations, progress] = hundredCountedMoves(L::Towel);
    EXPECT_EQ(allocations, 0);
    EXPECT_NEAR(progress, 0.4f, 1e-4);  // they were counted
}

// The plate sponge changes three opacities at each move.
class SeveralNodeRub : public RubAllocation<GamePlaySceneCleaning2> {};

TEST_F(SeveralNodeRub, ACountedMoveOfThePlateSpongeAllocatesNothing) {
    Node* soap = level_->node("plate/soap");
    soap->setOpacity(255);                      // soaped
    level_->node("plate/foam")->setOpacity(0);  // the saw's cuts faded it
    const auto [allocations, progress] = hundredCountedMoves(L::PlateSponge);
    EXPECT_EQ(allocations, 0);
    EXPECT_NEAR(progress, 0.4f, 1e-4);
    // The move over the plate, the warm one and a hundred: 102 counted.
    EXPECT_EQ(soap->getOpacity(), 255 - 102);
    EXPECT_EQ(level_->node("plate/dirt")->getOpacity(), 255 - 102);
    EXPECT_EQ(level_->node("plate/foam")->getOpacity(), 102);
}

}  // namespace
