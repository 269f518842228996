/*
 * Keeps a separate ImGui context, bakes its fonts for the screen's pixel ratio and hands out its
 * draw list. A frame runs from Begin, through drawing into the returned list, to End, which gives
 * the finished draw data. Begin makes this context current and leaves it so. It also drops the
 * result of EnsureFonts, so a renderer that has to upload a rebuilt atlas calls EnsureFonts itself
 * beforehand.
 */
#include "engine/render/ImGuiFrame.h"

#include "engine/core/Log.h"

#include <cmath>
#include <filesystem>
#include <imgui.h>

namespace vh::engine
{

namespace
{
// Font relies on the ascending order, and the length has to match kSizeCount.
constexpr float kBakeSizes[] = {14.f, 20.f, 28.f, 40.f, 64.f};

// Basic Latin, Latin-1 and Latin Extended-A: every letter of the game's two languages.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0};
} // namespace

std::string ImGuiFrame::FontPath(bool bold)
{
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"})
    {
        const std::string path = std::string(dir) + name;
        std::error_code ec;
        // The error_code overload makes a path that can't be examined count as absent instead of
        // throwing.
        if (std::filesystem::exists(path, ec))
            return path;
    }
    return {};
}

ImGuiFrame::ImGuiFrame()
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Creating this object leaves the caller's current context as it was, even when that was none.
    ImGui::SetCurrentContext(previous);
}

ImGuiFrame::~ImGuiFrame() { ImGui::DestroyContext(m_Context); }

void ImGuiFrame::BuildFonts(float pixelRatio)
{
    ImGuiIO& io = ImGui::GetIO();
    // Destroys the earlier fonts, so ImFont pointers obtained before a rebuild must not be kept.
    io.Fonts->Clear();
    const std::string regular = FontPath(false), bold = FontPath(true);
    m_HasGameFont = !regular.empty();
    // The ratio is 0 only until the first build, so later rebuilds don't repeat the warning.
    if (!m_HasGameFont && m_FontRatio == 0.f)
        Log::Warning("DejaVu Sans not found (install fonts-dejavu-core): Turkish letters will show as '?'");
    for (int i = 0; i < kSizeCount; ++i)
    {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        // Baked in device pixels and drawn scaled back, so text stays sharp on dense screens.
        const float px = std::round(kBakeSizes[i] * pixelRatio);
        if (m_HasGameFont)
        {
            m_Regular[i] = io.Fonts->AddFontFromFileTTF(regular.c_str(), px, &config, kRanges);
            m_Bold[i] = bold.empty() ? m_Regular[i] : io.Fonts->AddFontFromFileTTF(bold.c_str(), px, &config, kRanges);
        }
        else
        {
            config.SizePixels = px;
            m_Regular[i] = m_Bold[i] = io.Fonts->AddFontDefault(&config);
        }
    }
    // Undoes the enlarged bake: at ratio 2 the 14 pixel font is baked at 28 and drawn at half
    // size.
    io.FontGlobalScale = 1.f / pixelRatio;
    io.Fonts->Build();
    m_FontRatio = pixelRatio;
}

bool ImGuiFrame::EnsureFonts(float pixelRatio)
{
    ImGui::SetCurrentContext(m_Context);
    if (pixelRatio <= 0.f)
        pixelRatio = 1.f;
    if (std::fabs(m_FontRatio - pixelRatio) <= 1e-3f)
        return false;
    BuildFonts(pixelRatio);
    return true;
}

ImDrawList& ImGuiFrame::Begin(float width, float height, float pixelRatio, float deltaTime)
{
    EnsureFonts(pixelRatio);
    if (pixelRatio <= 0.f)
        pixelRatio = 1.f;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    io.DisplayFramebufferScale = ImVec2(pixelRatio, pixelRatio);
    // ImGui asserts on a zero time step after its first frame, so a 60th of a second stands in.
    io.DeltaTime = deltaTime > 0.f ? deltaTime : 1.f / 60.f;
    ImGui::NewFrame();
    return *ImGui::GetBackgroundDrawList();
}

const ImDrawData& ImGuiFrame::End()
{
    ImGui::SetCurrentContext(m_Context);
    ImGui::Render();
    return *ImGui::GetDrawData();
}

ImFont* ImGuiFrame::Font(float pixelSize, bool bold)
{
    int best = 0;
    for (int i = 1; i < kSizeCount; ++i)
        if (std::fabs(kBakeSizes[i] - pixelSize) < std::fabs(kBakeSizes[best] - pixelSize))
            best = i;
    // A larger bake scaled down looks better than a smaller one scaled up.
    if (kBakeSizes[best] < pixelSize && best + 1 < kSizeCount)
        ++best;
    return bold ? m_Bold[best] : m_Regular[best];
}

void ImGuiFrame::AtlasPixels(unsigned char*& pixels, int& width, int& height)
{
    ImGui::SetCurrentContext(m_Context);
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

void ImGuiFrame::SetAtlasTexture(void* textureId)
{
    ImGui::SetCurrentContext(m_Context);
    ImGui::GetIO().Fonts->SetTexID(textureId);
}

} // namespace vh::engine
