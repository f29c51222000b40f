#pragma once
#include <memory>

struct ImDrawData;
struct ImGuiContext;

namespace vb {

class SpriteBatch;
class Texture2D;

// Dear ImGui on our renderer: one ImGui context fed from Input (mouse, wheel, keys, typed text) and
// drawn through a SpriteBatch (each triangle as a quad with its last corner repeated, clip rectangles
// as batch clips, the font atlas as a Texture2D). Works headless (the batch just collects the quads).
class ImGuiLayer {
public:
    ImGuiLayer();
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Starts an ImGui frame of the screen's size with this frame's input.
    void BeginFrame();
    // Ends the frame and adds its triangles to the batch (drawn above `order`).
    void EndFrame(SpriteBatch& batch, int order);
    // Whether ImGui is using the pointer or the keyboard (the game should then ignore them).
    bool wantsPointer() const;
    bool wantsKeyboard() const;
    // Whether ImGui holds the pointer wherever it is: an item being used (a drag, a field) or an open
    // popup (a combo's list may reach outside its window). Unlike wantsPointer, it does not depend on
    // where the mouse was last frame.
    bool holdsPointer() const;

    static void Draw(const ImDrawData& data, SpriteBatch& batch, const Texture2D* fontAtlas, int order);

private:
    ImGuiContext* _context = nullptr;
    std::shared_ptr<Texture2D> _fontAtlas;
};

}  // namespace vb
