#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"

namespace vh
{
namespace
{

using engine::GameObject;

bool Related(const GameObject& a, const GameObject& b)
{
    return a.GetTransform().IsChildOf(b.GetTransform()) || b.GetTransform().IsChildOf(a.GetTransform());
}

} // namespace

void ConsoleCommands::RegisterUi(Console& console)
{
    // As a finger would: down over the middle of the object, up a frame later, through the event system, so
    // whatever the player would hit there is what gets the tap.
    console.Register("tap", "tap PATH",
                     [](ConsoleCall& call)
                     {
                         engine::Scene& scene = call.GetEngine().ActiveScene();
                         const std::string& path = call.Arg(0);
                         GameObject* target = scene.Find(path, true);
                         if (!target) return ConsoleResult::Error("no object found at '" + path + "'");
                         engine::EventSystem* events = scene.Singleton<engine::EventSystem>();
                         if (!events || !events->IsActiveAndEnabled())
                             return ConsoleResult::Error("the scene has no UI event system");
                         engine::UiNode node;
                         if (!engine::UiTree::Locate(*target, node) || node.rect.Intersect(node.clip).Empty())
                             return ConsoleResult::Error("'" + path + "' is not on the screen");
                         const engine::UiRect visible = node.rect.Intersect(node.clip);
                         const engine::Vector2 at = visible.Center();
                         GameObject* hit = events->Raycast(at);
                         if (!hit) return ConsoleResult::Error("nothing at '" + path + "' takes a tap");
                         if (!Related(*hit, *target))
                             return ConsoleResult::Error("'" + path + "' is covered by '" + hit->Path() +
                                                         "'");
                         events->SimulatePointerDown(at);
                         engine::Ref<engine::EventSystem> ref(events);
                         return AfterFrames(call, 1,
                                            [ref, at](ConsoleCall&)
                                            {
                                                if (engine::EventSystem* e = ref.Get())
                                                    e->SimulatePointerUp(at);
                                                return ConsoleResult::Ok();
                                            });
                     });
    // The button's own click, wherever it is and whatever covers it; refused when the player could not use
    // it.
    console.Register("click", "click PATH",
                     [](ConsoleCall& call)
                     {
                         const std::string& path = call.Arg(0);
                         GameObject* target = call.GetEngine().ActiveScene().Find(path, true);
                         if (!target) return ConsoleResult::Error("no object found at '" + path + "'");
                         engine::Button* button = target->GetComponent<engine::Button>();
                         if (!button) return ConsoleResult::Error("'" + path + "' is not a button");
                         if (!button->Press())
                             return ConsoleResult::Error("the button '" + path + "' cannot be used now");
                         return ConsoleResult::Ok();
                     });
}

} // namespace vh
