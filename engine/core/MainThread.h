// Work handed to the main thread from other threads (network callbacks). The director runs
// every posted task, in the order posted, at the start of each frame.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Thread-safe.
void postToMainThread(std::function<void()> task);

// Main thread only: runs the tasks posted before this call; tasks they post wait a frame.
void runMainThreadTasks();

// Thread-safe: how many tasks are waiting.
std::size_t pendingMainThreadTasks();

}  // namespace engine
