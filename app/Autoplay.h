// The autoplay bot: plays the game as a child would, through touch events only, from the
// main menu through every room of the table of levels, each one's dialog leading to the next. It
// reads what is on offer from each level's own tables, so a level needs nothing here.
#pragma once

#include <functional>
#include <string>

class Autoplay {
  public:
    // `report` receives one line per finished level ("level 1: 171.2 s") and, at the end, the
    // whole game's ("total: 690.4 s"); times are game time from each level's start.
    explicit Autoplay(std::function<void(const std::string&)> report)
        : report_(std::move(report)) {}

    // Plays from the running main menu (or loading screen). True only when every level was
    // finished and the last one's dialog answered in its end-of-game form (no next). False
    // (failure() names the level) when a level is not finished, or the next one not started,
    // within its budget.
    bool run();

    // Game seconds each level may take, from its start to its level-complete dialog answering
    // (a level takes two to four minutes).
    static constexpr double kLevelBudgetSeconds = 600.0;
    const std::string& failure() const { return failure_; }
    // Ends the run early, as finished, at the first moment `reached` holds while the bot looks
    // for its next move (a window test stops at a level's finished decoration so).
    void stopWhen(std::function<bool()> reached) { stopWhen_ = std::move(reached); }

    // Plays the level on the running scene to its level-complete dialog, reported as level
    // `number`; `seconds` gets its game time.
    bool playLevel(int number, double& seconds);

  private:
    bool fail(std::string why);

    std::function<void(const std::string&)> report_;
    std::string failure_;
    std::function<bool()> stopWhen_;
    bool stopped_ = false;
};
