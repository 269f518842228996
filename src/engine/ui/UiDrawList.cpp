/*
 * Turns the laid-out UI of a scene into a flat list of draw commands. UiTree::Walk hands over one
 * node at a time, and the visitor appends commands for the graphics on that object, so list order
 * is painting order. The visitor's result steers the walk: false drops the whole subtree, true
 * goes on to the children even when the node itself drew nothing.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CustomGraphic.h"
#include "engine/ui/UiTree.h"

namespace vh::engine
{

std::vector<UiDrawCommand> UiDrawList::Build(Scene& scene)
{
    std::vector<UiDrawCommand> out;
    UiTree::Walk(scene, [&](const UiNode& node) {
        // Going down the tree can only narrow the clip, so no descendant could be visible either.
        if (node.clip.Empty())
            return false;
        // Children may reach outside their parent, so they are still visited. Nodes without a size
        // pass this test, because a text can draw without one.
        if (node.rect.Intersect(node.clip).Empty() && node.rect.width > 0.f && node.rect.height > 0.f)
            return true;
        for (const Graphic* graphic : node.object->GetComponents<Graphic>())
        {
            if (!graphic->Enabled())
                continue;
            UiDrawCommand cmd;
            cmd.source = node.object;
            cmd.canvasSortOrder = node.canvas ? node.canvas->m_SortOrder : 0;
            cmd.rect = node.rect;
            cmd.clip = node.clip;
            cmd.color = graphic->GetColor();
            cmd.color.a *= node.alpha;
            cmd.scale = node.scale;
            if (const auto* custom = dynamic_cast<const CustomGraphic*>(graphic))
            {
                // The prepared command serves as a template; the graphic appends its own commands,
                // so the push at the end is skipped.
                if (!node.rect.Empty())
                    custom->AddDrawCommands(cmd, out);
                continue;
            }
            if (const auto* image = dynamic_cast<const Image*>(graphic))
            {
                if (cmd.color.a <= 0.f || node.rect.Empty())
                    continue;
                if (image->m_FillMethod != FillMethod::None && image->FillAmount() <= 0.f)
                    continue;
                cmd.kind = UiDrawCommand::Kind::Image;
                cmd.sprite = image->GetSprite();
                cmd.fillMethod = image->m_FillMethod;
                cmd.fillAmount = image->FillAmount();
                cmd.fillOrigin = image->m_FillOrigin;
                cmd.fillClockwise = image->m_FillClockwise;
                cmd.preserveAspect = image->m_PreserveAspect;
            }
            else if (const auto* text = dynamic_cast<const Text*>(graphic))
            {
                Color base = text->GetColor();
                base.a *= node.alpha;
                cmd.kind = UiDrawCommand::Kind::Text;
                cmd.text = RichText::Parse(text->GetText(), base, text->m_RichText, text->m_Bold);
                if (cmd.text.runs.empty())
                    continue;
                // Back from pixels to canvas units: 300 pixels at scale 1.5 are 200 units. A zero
                // scale gives 0 instead of a division by zero.
                const Vector2 box = {node.scale.x > 0.f ? node.rect.width / node.scale.x : 0.f,
                                     node.scale.y > 0.f ? node.rect.height / node.scale.y : 0.f};
                const int drawn = text->DrawnFontSize(box);
                cmd.fontSize = static_cast<float>(drawn) * node.scale.y;
                cmd.lineSpacing = text->m_LineSpacing;
                cmd.alignment = text->m_Alignment;
                // A run's own size is in canvas units too, and shrinks with a best fit.
                const float runScale = node.scale.y * static_cast<float>(drawn) / static_cast<float>(text->FontSize());
                // With a font size of 40 drawn at 20 and scale 1.5, runScale is 0.75 and a run of
                // 30 becomes 23. Runs of size 0 stay at 0.
                for (TextRun& run : cmd.text.runs)
                    if (run.size > 0)
                        run.size = static_cast<int>(static_cast<float>(run.size) * runScale + 0.5f);
            }
            else
            {
                continue;
            }
            out.push_back(std::move(cmd));
        }
        return true;
    });
    return out;
}

} // namespace vh::engine
