/*
 * Lets the console drive and inspect building through the same menu, circular menu and builder
 * that play uses. Each handler looks its objects up in the active scene again, checks its
 * arguments and returns an error text when something is absent. Opening the menu and choosing a
 * segment take more than one step, so those two return a pending result that is polled until it
 * ends. Handlers that read the preview or the targeted part refresh the builder first, so that
 * they act on its current aim.
 */
#include "building/BuildingConsoleCommands.h"

#include "building/CustomBuildingMenu.h"
#include "building/CustomGenericPart.h"
#include "building/StabilityText.h"
#include "building/UICircularButton.h"
#include "building/UICircularMenu.h"
#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildPart.h"
#include "platform/buildkit/Builder.h"
#include "platform/buildkit/PartSocket.h"

#include <cmath>

namespace vh
{
namespace
{
// How many polls may find the window still closed: polls 1 to 120 go on waiting and the 121st
// gives up.
constexpr int kOpenFrames = 120;

engine::Scene& SceneOf(ConsoleCall& call) { return call.GetEngine().ActiveScene(); }

// A menu that is not Active() counts as absent, so callers answer as if the scene had none.
CustomBuildingMenu* Menu(ConsoleCall& call)
{
    CustomBuildingMenu* menu = SceneOf(call).FindObjectOfType<CustomBuildingMenu>(true);
    return menu && menu->Active() ? menu : nullptr;
}

UICircularMenu* Circular(ConsoleCall& call) { return SceneOf(call).FindObjectOfType<UICircularMenu>(true); }
platform::Builder* KitBuilder(ConsoleCall& call) { return platform::Builder::Instance(SceneOf(call)); }

ConsoleResult NoMenu() { return ConsoleResult::Error("the scene has no build menu"); }
ConsoleResult NoBuilder() { return ConsoleResult::Error("the scene has no builder"); }

// The switch has no default; the return after it serves a value outside the four named modes.
const char* ModeName(platform::BuildMode mode)
{
    switch (mode)
    {
    case platform::BuildMode::None:
        return "none";
    case platform::BuildMode::Placement:
        return "placement";
    case platform::BuildMode::Destruction:
        return "destruction";
    case platform::BuildMode::Edition:
        return "edition";
    }
    return "none";
}

// BuildOn returns nothing and may refuse without a word, and when it agrees the window appears
// only after a delay. The command therefore watches the window itself and treats running out of
// polls as a refusal.
ConsoleResult Open(ConsoleCall& call)
{
    CustomBuildingMenu* menu = Menu(call);
    if (!menu)
        return NoMenu();
    if (menu->WindowOpen())
        return ConsoleResult::Error("the build menu is open already");
    menu->BuildOn();
    // Held as a Ref and looked up at each poll, because the menu may be destroyed while the
    // command waits.
    engine::Ref<CustomBuildingMenu> ref(menu);
    // Shared so that the count lasts from poll to poll and copies of the lambda use the same one.
    auto frames = std::make_shared<int>(0);
    return ConsoleResult::Pending([ref, frames](ConsoleCall&) {
        const CustomBuildingMenu* m = ref.Get();
        if (!m)
            return ConsoleResult::Error("the build menu is gone");
        if (m->WindowOpen())
            return ConsoleResult::Ok();
        if (++*frames > kOpenFrames)
            return ConsoleResult::Error("the build menu did not open: it needs a held item that allows building, "
                                        "with the inventory closed");
        return ConsoleResult::Continue();
    });
}

// Chooses a segment the way a touch would: it points the menu at the button's angle, releases the
// touch on the first poll and recentres the direction on the second.
ConsoleResult Choose(ConsoleCall& call)
{
    std::string caption;
    if (!call.Read(0, caption))
        return call.ArgumentError();
    // Captions may contain spaces, so the remaining arguments are joined again: "Sub" and "Build"
    // become "Sub Build".
    for (std::size_t i = 1; i < call.ArgCount(); ++i)
        caption += " " + call.Arg(i);
    UICircularMenu* circular = Circular(call);
    if (!circular || !circular->WindowOpen())
        return ConsoleResult::Error("the build menu is not open");
    UICircularButton* button = circular->FindButton(caption);
    if (!button)
        return call.BadArgument(0, "names no button of the shown category");
    // The angle is kept in the name of the button's object, so a name without a readable angle
    // means the button has no place on the ring yet.
    const std::optional<float> angle = UICircularMenu::ReadAngle(button->GetGameObject().Name());
    if (!angle)
        return ConsoleResult::Error("the button has not been laid out");
    // Sine goes to x and cosine to y, so 0 degrees gives (0, 1) and 90 degrees gives (1, 0),
    // angles running from the y axis towards the x axis.
    const float a = *angle * engine::Math::Deg2Rad;
    circular->SetDirection({std::sin(a), std::cos(a)});
    engine::Ref<UICircularMenu> ref(circular);
    auto step = std::make_shared<int>(0);
    return ConsoleResult::Pending([ref, step](ConsoleCall&) {
        UICircularMenu* menu = ref.Get();
        if (!menu)
            return ConsoleResult::Error("the build menu is gone");
        // The direction stays set until the poll after the release; clearing it in the same step
        // would leave the menu no time in between to act on it.
        if ((*step)++ == 0)
        {
            menu->ReleaseFirstTouch();
            return ConsoleResult::Continue();
        }
        menu->SetDirection(engine::Vector2(0.f));
        return ConsoleResult::Ok();
    });
}

ConsoleResult Mode(ConsoleCall& call)
{
    std::size_t chosen = 0;
    if (!call.ReadChoice(0, {"none", "placement", "destruction", "edition"}, chosen))
        return call.ArgumentError();
    platform::Builder* builder = KitBuilder(call);
    if (!builder)
        return NoBuilder();
    // The cast depends on BuildMode numbering its values in the order of the word list, so that
    // "edition", at position 3, becomes Edition. A change to either must be made in both.
    builder->ChangeMode(static_cast<platform::BuildMode>(chosen));
    return ConsoleResult::Ok();
}

ConsoleResult Select(ConsoleCall& call)
{
    std::string name;
    if (!call.Read(0, name))
        return call.ArgumentError();
    for (std::size_t i = 1; i < call.ArgCount(); ++i)
        name += " " + call.Arg(i);
    platform::BuildManager* manager = platform::BuildManager::Instance(SceneOf(call));
    if (!manager)
        return ConsoleResult::Error("the scene has no build manager");
    // Checked before anything is selected, so an unknown name leaves the current mode and template
    // as they were.
    if (manager->IndexOf(name) < 0)
        return call.BadArgument(0, "names no part of the build manager");
    // The circular menu does the selecting where there is one. Without it the builder is put into
    // placement and given the template directly.
    if (UICircularMenu* circular = Circular(call))
        circular->SelectPart(name);
    else if (platform::Builder* builder = KitBuilder(call))
    {
        builder->ChangeMode(platform::BuildMode::Placement);
        builder->SelectPrefab(name);
    }
    else
        return NoBuilder();
    return ConsoleResult::Ok();
}

ConsoleResult Rotate(ConsoleCall& call)
{
    float steps = 0.f;
    if (!call.Read(0, steps))
        return call.ArgumentError();
    // NaN fails the comparison and is refused along with values beyond 360 either way.
    if (!(std::fabs(steps) <= 360.f))
        return call.BadArgument(0, "must be from -360 to 360");
    platform::Builder* builder = KitBuilder(call);
    if (!builder)
        return NoBuilder();
    // Only placement and edition are accepted; in the other modes the command reports that nothing
    // is being placed.
    if (builder->Mode() != platform::BuildMode::Placement && builder->Mode() != platform::BuildMode::Edition)
        return ConsoleResult::Error("nothing is being placed");
    builder->RotatePreview(steps);
    builder->Refresh();
    return ConsoleResult::Ok();
}

// Tells two failures apart: no preview after the refresh means nothing is selected for placing,
// while a null from PlacePrefab means the spot was refused.
ConsoleResult Place(ConsoleCall& call)
{
    platform::Builder* builder = KitBuilder(call);
    if (!builder)
        return NoBuilder();
    builder->Refresh();
    if (!builder->Preview())
        return ConsoleResult::Error("nothing is being placed");
    platform::BuildPart* placed = builder->PlacePrefab();
    if (!placed)
        return ConsoleResult::Error("the part cannot go there");
    call.Print("placed " + placed->GetGameObject().Name());
    return ConsoleResult::Ok();
}

ConsoleResult Cancel(ConsoleCall& call)
{
    // TickNo leaves building mode and also swaps the panels back, so the builder is addressed
    // directly only when no active menu exists.
    if (CustomBuildingMenu* menu = Menu(call))
        menu->TickNo();
    else if (platform::Builder* builder = KitBuilder(call))
        builder->ChangeMode(platform::BuildMode::None);
    else
        return NoBuilder();
    return ConsoleResult::Ok();
}

// Returns null for a missing builder, for no targeted part and for a target without a
// CustomGenericPart; the callers report all three as nothing aimed at.
CustomGenericPart* Target(ConsoleCall& call)
{
    platform::Builder* builder = KitBuilder(call);
    if (!builder)
        return nullptr;
    builder->Refresh();
    platform::BuildPart* target = builder->TargetedPart();
    return target ? target->GetGameObject().GetComponent<CustomGenericPart>() : nullptr;
}

ConsoleResult Repair(ConsoleCall& call)
{
    UICircularMenu* circular = Circular(call);
    if (!circular)
        return NoMenu();
    if (!Target(call))
        return ConsoleResult::Error("no part is aimed at");
    // Ok means the request was passed on; the command does not report whether the part was
    // repaired.
    circular->RepairPart();
    return ConsoleResult::Ok();
}

ConsoleResult Upgrade(ConsoleCall& call)
{
    int index = 0;
    if (!call.Read(0, index))
        return call.ArgumentError();
    UICircularMenu* circular = Circular(call);
    if (!circular)
        return NoMenu();
    CustomGenericPart* part = Target(call);
    if (!part)
        return ConsoleResult::Error("no part is aimed at");
    const platform::BuildPart* kit = part->Part();
    // The null test has to come before the size is read. With three appearances, indices 0 to 2
    // pass and 3 is refused.
    if (index < 0 || !kit || index >= int(kit->m_Appearances.size()))
        return call.BadArgument(0, "names no appearance of the part");
    circular->UpgradePart(index);
    return ConsoleResult::Ok();
}

ConsoleResult Remove(ConsoleCall& call)
{
    platform::Builder* builder = KitBuilder(call);
    if (!builder)
        return NoBuilder();
    builder->Refresh();
    platform::BuildPart* target = builder->TargetedPart();
    if (!target)
        return ConsoleResult::Error("no part is aimed at");
    // Copied before the removal, since the target must not be used once DestroyPrefab has run.
    const std::string name = target->GetGameObject().Name();
    builder->DestroyPrefab();
    call.Print("removed " + name);
    return ConsoleResult::Ok();
}

// Prints the builder's state line by line and writes "none" for an absent template, preview,
// target or segment, so the same lines appear in each state.
ConsoleResult PrintBuild(ConsoleCall& call)
{
    platform::Builder* builder = KitBuilder(call);
    if (!builder)
        return NoBuilder();
    builder->Refresh();
    call.Print(std::string("mode ") + ModeName(builder->Mode()));
    call.Print("template " + (builder->SelectedTemplate().empty() ? std::string("none") : builder->SelectedTemplate()) +
               " index " + engine::NumberText::Whole(builder->SelectedIndex()));
    if (const platform::BuildPart* ghost = builder->Preview())
        call.Print("preview " + ConsoleFormat::Vector(ghost->GetTransform().Position()) + " rotation " +
                   ConsoleFormat::Angles(ghost->GetTransform().EulerAngles()) + " allowed " +
                   ConsoleFormat::Bool(builder->PreviewAllowed()) + (builder->PreviewSocket() ? " snapped" : ""));
    else
        call.Print("preview none");
    const platform::BuildPart* target = builder->TargetedPart();
    call.Print("target " + (target ? target->GetGameObject().Name() : std::string("none")));
    const UICircularMenu* circular = Circular(call);
    // Without a circular menu the segment is null, and the window line below reads as closed with
    // no segment.
    const UICircularButton* segment = circular ? circular->SelectedSeg.Get() : nullptr;
    call.Print("window " + ConsoleFormat::Bool(circular && circular->WindowOpen()) + " segment " +
               (segment ? segment->Text : std::string("none")));
    return ConsoleResult::Ok();
}

ConsoleResult PrintParts(ConsoleCall& call)
{
    // A negative radius stands for no limit. A given radius must be above 0, so input cannot
    // produce that value.
    float radius = -1.f;
    if (call.Has(0))
    {
        if (!call.Read(0, radius))
            return call.ArgumentError();
        if (!(radius > 0.f))
            return call.BadArgument(0, "must be more than 0");
    }
    platform::BuildManager* manager = platform::BuildManager::Instance(SceneOf(call));
    if (!manager)
        return ConsoleResult::Error("the scene has no build manager");
    // Distances run from the builder's eye, from the builder itself when it has no eye, and from
    // the world origin when the scene has no builder.
    engine::Vector3 centre(0.f);
    if (platform::Builder* builder = KitBuilder(call))
        centre = (builder->m_Eye ? builder->m_Eye->GetTransform() : builder->GetTransform()).Position();
    int shown = 0;
    for (platform::BuildPart* part : manager->LiveParts())
    {
        const engine::Vector3 p = part->GetTransform().Position();
        // A part exactly at the radius is still listed. Skipped parts are left out of the closing
        // count too.
        if (radius > 0.f && glm::length(p - centre) > radius)
            continue;
        ++shown;
        std::string line = part->GetGameObject().Name() + " template " + part->m_Name + " appearance " +
                           part->AppearanceName(part->m_AppearanceIndex) + " at " + ConsoleFormat::Vector(p) +
                           " stable " + ConsoleFormat::Bool(manager->IsStable(*part));
        // Health is added only for parts that carry a CustomGenericPart; others end at the
        // stability value.
        if (const CustomGenericPart* vitals = part->GetGameObject().GetComponent<CustomGenericPart>())
            line += " health " + ConsoleFormat::Number(vitals->Health());
        call.Print(line);
    }
    call.Print(engine::NumberText::Whole(shown) + " parts");
    return ConsoleResult::Ok();
}

ConsoleResult PrintReadout(ConsoleCall& call)
{
    StabilityText* readout = SceneOf(call).FindObjectOfType<StabilityText>(true);
    if (!readout)
        return ConsoleResult::Error("the scene has no readout");
    const engine::Text* text = readout->Text.Get();
    // The whole hierarchy is tested, because a text under an inactive parent is not on screen even
    // if its own object is active.
    if (!text || !text->GetGameObject().ActiveInHierarchy())
        call.Print("readout hidden");
    else
        call.Print("readout \"" + text->GetText() + "\"");
    return ConsoleResult::Ok();
}
} // namespace

// Each entry gives the command's name, its usage text and its handler. The usage shows arguments
// in capitals and optional ones in brackets.
void RegisterBuildingCommands(Console& console)
{
    console.Register("build open", "build open", Open);
    console.Register("build choose", "build choose CAPTION", Choose);
    console.Register("build mode", "build mode MODE", Mode);
    console.Register("build select", "build select NAME", Select);
    console.Register("build rotate", "build rotate STEPS", Rotate);
    console.Register("build place", "build place", Place);
    console.Register("build cancel", "build cancel", Cancel);
    console.Register("build repair", "build repair", Repair);
    console.Register("build upgrade", "build upgrade INDEX", Upgrade);
    console.Register("build remove", "build remove", Remove);
    console.Register("print build", "print build", PrintBuild);
    console.Register("print parts", "print parts [RADIUS]", PrintParts);
    console.Register("print readout", "print readout", PrintReadout);
}

} // namespace vh
