/*
 * Runs one private ImGui context per layer, from engine input to sprite quads. The constructor
 * bakes the font atlas into a texture, BeginFrame copies input state into ImGui's IO and opens a
 * frame, and EndFrame closes it and converts the draw lists through Draw. Widgets must be
 * submitted between those two calls. The frame and query methods make this layer's context current
 * first and leave it so, because ImGui works on a single global context.
 */
#include "engine/debug/ImGuiLayer.h"

#include <imgui.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"

namespace vb {

namespace {
// Keys copied into ImGui's KeysDown each frame, where only the first of each pair is read. A key
// mapped in the constructor's KeyMap must also be listed here, or ImGui never sees it pressed.
const KeyCode kImGuiKeys[][2] = {
    {KeyCode::Tab, KeyCode::Tab}, {KeyCode::LeftArrow, KeyCode::LeftArrow}, {KeyCode::RightArrow, KeyCode::RightArrow},
    {KeyCode::UpArrow, KeyCode::UpArrow}, {KeyCode::DownArrow, KeyCode::DownArrow}, {KeyCode::Home, KeyCode::Home},
    {KeyCode::End, KeyCode::End}, {KeyCode::Delete, KeyCode::Delete}, {KeyCode::Backspace, KeyCode::Backspace},
    {KeyCode::Return, KeyCode::Return}, {KeyCode::Escape, KeyCode::Escape}, {KeyCode::Space, KeyCode::Space},
};
// Unpacks ImGui's default colour layout, red in the lowest byte and alpha in the highest:
// 0xff0000ff gives red 255, green 0, blue 0, alpha 255.
Color FromImColor(ImU32 c) {
    return Color::FromBytes(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff),
                            static_cast<int>((c >> 16) & 0xff), static_cast<int>((c >> 24) & 0xff));
}
}  // namespace

ImGuiLayer::ImGuiLayer() {
    // Remembered so that making a second layer does not take the current context away from its
    // owner; it is restored at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    // KeyMap tells ImGui which KeysDown slot holds each navigation key. The slots are the engine's
    // own KeyCode values, the same index BeginFrame writes.
    io.KeyMap[ImGuiKey_Tab] = static_cast<int>(KeyCode::Tab);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(KeyCode::LeftArrow);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(KeyCode::RightArrow);
    io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(KeyCode::UpArrow);
    io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(KeyCode::DownArrow);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(KeyCode::Home);
    io.KeyMap[ImGuiKey_End] = static_cast<int>(KeyCode::End);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(KeyCode::Delete);
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(KeyCode::Backspace);
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(KeyCode::Return);
    io.KeyMap[ImGuiKey_Escape] = static_cast<int>(KeyCode::Escape);
    io.KeyMap[ImGuiKey_Space] = static_cast<int>(KeyCode::Space);
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // ImGui's rows run from the top, ours from the bottom: flip, and flip v when drawing.
    _fontAtlas = std::make_shared<Texture2D>(w, h);
    // Four bytes per pixel. With h = 64, source row 0 lands in row 63 and row 63 in row 0.
    std::vector<uint8_t> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        std::copy(pixels + static_cast<size_t>(y) * w * 4, pixels + static_cast<size_t>(y + 1) * w * 4,
                  flipped.begin() + static_cast<long>(static_cast<size_t>(h - 1 - y) * w * 4));
    _fontAtlas->SetPixels32(flipped.data());
    _fontAtlas->Apply();
    // ImGui hands this raw pointer back in the draw commands, so _fontAtlas has to stay alive as
    // long as the context is drawn.
    io.Fonts->SetTexID(static_cast<ImTextureID>(_fontAtlas.get()));
    ImGui::StyleColorsDark();
    ImGui::SetCurrentContext(previous ? previous : _context);
}

ImGuiLayer::~ImGuiLayer() {
    // Clears the global pointer first, so that it does not keep pointing at a destroyed context.
    if (ImGui::GetCurrentContext() == _context) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(_context);
}

void ImGuiLayer::BeginFrame() {
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    io.DisplaySize = ImVec2(w, h);
    float dt = Time::unscaledDeltaTime();
    // ImGui needs a positive time step between frames; a zero delta is replaced by a sixtieth of a
    // second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    Vector3 m = Input::mousePosition();
    // Input measures y from the bottom and ImGui from the top: on a screen 720 high, y = 100
    // becomes 620.
    io.MousePos = ImVec2(m.x, h - m.y);
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b) || Input::GetMouseButtonDown(b);
    io.MouseWheel = Input::mouseScrollDelta().y;
    io.MouseWheelH = Input::mouseScrollDelta().x;
    for (auto& k : kImGuiKeys) io.KeysDown[static_cast<int>(k[0])] = Input::GetKey(k[0]) || Input::GetKeyDown(k[0]);
    io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    io.KeyAlt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    if (!Input::inputString().empty()) io.AddInputCharactersUTF8(Input::inputString().c_str());
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame(SpriteBatch& batch, int order) {
    ImGui::SetCurrentContext(_context);
    ImGui::Render();
    // The draw data belongs to ImGui and lasts only until the next NewFrame, so it is turned into
    // quads at once.
    if (ImDrawData* data = ImGui::GetDrawData()) Draw(*data, batch, _fontAtlas.get(), order);
}

bool ImGuiLayer::wantsPointer() const {
    ImGui::SetCurrentContext(_context);
    // NewFrame refreshes this flag, so ask after BeginFrame; earlier it still holds the previous
    // frame's answer.
    return ImGui::GetIO().WantCaptureMouse;
}
bool ImGuiLayer::holdsPointer() const {
    ImGui::SetCurrentContext(_context);
    // The two flags make the test match whichever popup is open, at whatever depth of the popup
    // stack.
    return ImGui::IsAnyItemActive() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

bool ImGuiLayer::wantsKeyboard() const {
    ImGui::SetCurrentContext(_context);
    return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiLayer::Draw(const ImDrawData& data, SpriteBatch& batch, const Texture2D* fontAtlas, int order) {
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        const ImDrawVert* verts = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // A callback command carries a function instead of triangles, so there is nothing to
            // put in the batch.
            if (cmd.UserCallback) continue;
            // ClipRect holds two corners, not a size: (10, 20, 110, 70) with a zero DisplayPos is
            // a rectangle 100 wide and 50 high.
            Rect clip = Rect::MinMaxRect(cmd.ClipRect.x - data.DisplayPos.x, cmd.ClipRect.y - data.DisplayPos.y,
                                         cmd.ClipRect.z - data.DisplayPos.x, cmd.ClipRect.w - data.DisplayPos.y);
            if (clip.width <= 0 || clip.height <= 0) continue;
            // The void pointer goes back to Texture2D, the type it was stored as, before the
            // upcast to Texture. Textures given to ImGui must therefore be passed as Texture2D
            // pointers.
            const Texture* texture = cmd.TextureId ? static_cast<const Texture*>(static_cast<Texture2D*>(cmd.TextureId)) : fontAtlas;
            batch.PushClip(clip);
            // Testing i + 2 keeps the unsigned count from wrapping at zero; six indices give
            // triangles starting at 0 and 3.
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                SpriteQuad q;
                for (int k = 0; k < 4; ++k) {
                    // Indices are relative to the command's own vertex offset. The fourth corner
                    // reuses the third index, so the corners read 0, 1, 2, 2.
                    const ImDrawVert& v = verts[cmd.VtxOffset + indices[cmd.IdxOffset + i + (k < 3 ? k : 2)]];
                    q.corners[k] = {v.pos.x - data.DisplayPos.x, v.pos.y - data.DisplayPos.y};
                    q.uvs[k] = {v.uv.x, 1.0f - v.uv.y};
                    q.colors[k] = FromImColor(v.col);
                }
                batch.DrawQuad(texture, q, order);
            }
            batch.PopClip();
        }
    }
}

}  // namespace vb
