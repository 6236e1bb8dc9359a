// Something that shows a percentage from 0 to 100 (a progress bar): what the progress action
// drives, so timed actions need no concrete node type.
#pragma once

namespace engine {

class ProgressTarget {
  public:
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percentage) = 0;

  protected:
    ~ProgressTarget() = default;
};

}  // namespace engine
