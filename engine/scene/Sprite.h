// A node that shows one image. Its content size is the image's pixel size, read from the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

struct Texture;

class Sprite : public Node {
  public:
    // A sprite of the image; a missing image gives an empty sprite of size zero (logged once).
    static std::shared_ptr<Sprite> create(std::string_view file);
    static std::shared_ptr<Sprite> create();
    Sprite();

    // Changes the image; the content size becomes the new image's size.
    void setTexture(std::string_view file);
    const std::string& getImageName() const { return imageName_; }
    const Texture* getTexture() const { return texture_.get(); }

    void draw(Canvas& canvas, const AffineTransform& world, float opacity) const override;

  private:
    std::string imageName_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
