// Builds node trees from parsed layout files; nested layout files are built in place, with
// the nesting node's own fields laid over the nested root.
#include "engine/layout/Layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

using namespace layout_detail;

// A layout file whose tree is still being built: path is the resolved path the cycle test
// compares, name the spelling it was asked for by, shown in the logged chain.
struct OpenFile {
    std::string path;
    std::string name;
};

// Serves one top-level load. buildFile and buildNode call each other for nested layouts and share
// open_ and built_, so the cycle test and the node limit span the whole tree.
class TreeBuilder {
  public:
    explicit TreeBuilder(std::string_view top) : top_(top) {}

    std::shared_ptr<Node> buildFile(std::string_view file) {
        const auto doc = loadDocument(file);
        // A broken timeline does not matter here: the tree is built as long as the root section
        // was read.
        if (!doc->rootError.empty()) {
            logProblem(Loader::Tree, file, *doc, doc->rootError);
            return Node::create();
        }
        loadedWell();
        // Just the files still open are compared, so one file may be nested twice side by side,
        // while A > B > A is caught. The node limit could not replace this: a root that nests its
        // own file adds nothing to built_ and would recurse without end.
        const bool cycle = std::any_of(open_.begin(), open_.end(),
                                       [&](const OpenFile& f) { return f.path == doc->path; });
        if (cycle) {
            std::string chain;
            for (const auto& f : open_) chain += f.name + " > ";
            chain += file;
            log("LAYOUT: [%.*s] is nested inside itself (%s); that copy is left empty",
                static_cast<int>(file.size()), file.data(), chain.c_str());
            return Node::create();
        }
        open_.push_back({doc->path, std::string(file)});
        auto root = buildNode(doc->root);
        open_.pop_back();
        return root;
    }

  private:
    // Null once the layout has built its share of nodes: nested files that fan out would
    // otherwise build millions from a few small files.
    std::shared_ptr<Node> buildNode(const NodeSpec& desc) {
        if (built_ >= kMaxLayoutNodes) {
            if (!bounded_)
                log("LAYOUT: [%s] builds more than %zu nodes; the rest are left out", top_.c_str(),
                    kMaxLayoutNodes);
            bounded_ = true;
            return nullptr;
        }
        ++built_;
        std::shared_ptr<Node> node;
        bool sized = false;  // the image gave the size
        switch (desc.kind) {
            case NodeKind::Node:
                node = Node::create();
                break;
            case NodeKind::Sprite: {
                auto sprite = Sprite::create();
                if (!desc.image.empty()) sprite->setTexture(desc.image);
                // An image with a real width decides the sprite's size, and apply then passes over
                // the size from the layout file. Without a loaded texture the size in the file is
                // used.
                sized = sprite->getTexture() && sprite->getTexture()->size.width > 0.f;
                node = std::move(sprite);
                break;
            }
            case NodeKind::Particles:
                node = desc.file.empty() ? ParticleSystem::create(ParticleSettings{})
                                         : ParticleSystem::create(desc.file);
                break;
            case NodeKind::Layout:
                --built_;  // the nested root stands for this node
                node = buildFile(desc.file);
                // The nested root hit the node limit; passing null up lets the parent skip this
                // child.
                if (!node) return nullptr;
                break;
        }
        // A nested layout keeps what its own file says unless this node says otherwise.
        const std::uint32_t fields = desc.kind == NodeKind::Layout ? desc.present : ~0u;
        // For other kinds every field is applied, so fields missing from the file still set their
        // NodeSpec defaults, such as the centred anchor of a sprite.
        apply(desc, fields, sized, *node);
        for (const auto& child : desc.children)
            if (auto built = buildNode(child)) node->addChild(std::move(built));
        return node;
    }

    // Copies onto the node the properties whose bit is set in fields; the rest keep what the node
    // already has.
    static void apply(const NodeSpec& s, std::uint32_t fields, bool sized, Node& n) {
        if (fields & kFieldName) n.setName(s.name);
        if (fields & kFieldPosition) n.setPosition(s.position);
        if (fields & kFieldAnchor) n.setAnchorPoint(s.anchor);
        if ((fields & kFieldSize) && !sized) n.setContentSize(s.size);
        if (fields & kFieldScale) n.setScale(s.scaleX, s.scaleY);
        if (fields & kFieldRotation) n.setRotation(s.rotation);
        if (fields & kFieldOpacity) n.setOpacity(s.opacity);
        if (fields & kFieldVisible) n.setVisible(s.visible);
        if (fields & kFieldZ) n.setLocalZOrder(s.z);  // addChild keeps it
        if (fields & kFieldGlobalZ) n.setGlobalZOrder(s.globalZ);
        if (fields & kFieldTag) n.setTag(s.tag);
        if (fields & kFieldColor) n.setColor(s.color);
    }

    std::vector<OpenFile> open_;
    std::string top_;
    std::size_t built_ = 0;
    bool bounded_ = false;
};

}  // namespace

std::shared_ptr<Node> loadLayout(std::string_view file) {
    // A new builder for each call starts with no open files and a zero count, so one load never
    // uses up the node share of another.
    return TreeBuilder{file}.buildFile(file);
}

void prepareLayouts(const std::vector<std::string>& files) {
    layout_detail::prepareDocuments(files);
}

void clearLayoutCache() {
    layout_detail::clearDocumentCache();
}

// Takes one name off the front of the path per turn and steps down to that child; a missing child
// makes node null, which ends the loop.
Node* findNode(Node* root, std::string_view path) {
    Node* node = root;
    while (node && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Empty names are skipped, so "/a//b/" finds the same node as "a/b".
        if (!name.empty()) node = node->getChildByName(name);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

}  // namespace engine
