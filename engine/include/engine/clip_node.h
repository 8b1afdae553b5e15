#pragma once

// Draws its children only inside (or, inverted, only outside) the shape of a
// stencil node. The stencil is not a child: it is retained, enters and exits
// with the clip node and lies in the clip node's space. Its shape is what it
// draws (ShapeNode fills, ColorLayer rectangles, sprite pictures, its
// children's too). When that is one axis-aligned rectangle in world space (a
// ShapeNode rectangle or a ColorLayer, not rotated), the renderer gets an
// exact clip rectangle; otherwise it gets the stencil's triangles.

#include <vector>

#include "engine/node.h"

namespace engine {

class ClipNode : public Node {
public:
    ~ClipNode() override;

    static ClipNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* stencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExitTransitionStarting() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Transform& parentToWorld, const DrawState& parentState) override;

    /// The stencil's world rectangle when it is an exact rectangle under
    /// nodeToWorld (this node's), for tests and tools.
    bool stencilWorldRect(const Transform& nodeToWorld, Rect* rect) const;

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    std::vector<Vec2> triangles_;  // reused every frame
};

}  // namespace engine
