/*
 * Shows the health of whatever the player is looking at as a label and a colored bar. Each frame
 * Update fetches the player's raycast data and passes it to Show, which tries the hit object as a
 * loot joint, then as a mineable resource, and finally asks the builder for its targeted part. The
 * first match decides the wording. Start must have stored the label's authored color beforehand,
 * because Show paints the label red for unstable parts and has to restore it for the rest.
 */
#include "building/StabilityText.h"

#include "building/CustomGenericPart.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/SettingsStore.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildPart.h"
#include "platform/buildkit/Builder.h"
#include "player/RaycastManager.h"
#include "world/LootObjectJoint.h"
#include "world/MineableObject.h"

#include <cmath>

namespace vh
{

void StabilityText::Configure(const engine::Config& c)
{
    c.ReadRef("Text", Text);
    c.ReadRef("ImageBar", ImageBar);
    c.ReadRef("ImageBarBackground", ImageBarBackground);
    c.ReadRef("raycastmanager", raycastmanager);
}

void StabilityText::Start()
{
    if (const engine::Text* text = Text.Get())
        m_AuthoredColor = text->GetColor();
}

// Rounds to the nearest whole number, halves away from zero: 99.6 gives "100" and 2.5 gives "3".
// The joint and resource labels in Show truncate instead.
std::string StabilityText::FormatZero(float value)
{
    return engine::NumberText::Whole(static_cast<long>(std::lround(value)));
}

void StabilityText::SetShown(bool shown)
{
    // The three references have different types, so they are cast to their common base to share
    // one loop; unset ones are skipped.
    for (engine::Component* c :
         {static_cast<engine::Component*>(Text.Get()), static_cast<engine::Component*>(ImageBar.Get()),
          static_cast<engine::Component*>(ImageBarBackground.Get())})
        if (c)
            c->GetGameObject().SetActive(shown);
}

// Expects health on a scale of 0 to 100. At 25 the bar is a quarter full and its color lies a
// quarter of the way from red to green.
void StabilityText::Bar(float health)
{
    if (engine::Image* bar = ImageBar.Get())
    {
        bar->SetFillAmount(health / 100.f);
        bar->SetColor(engine::Color::Lerp(engine::Color::Red(), engine::Color::Green(), health / 100.f));
    }
}

void StabilityText::Update()
{
    PlayerEventHandler* player = nullptr;
    // A raycast manager takes precedence: if it is set but has no player, the game controller
    // isn't asked and the display is handled as if nothing were hit.
    if (RaycastManager* ray = raycastmanager.Get())
        player = ray->Player();
    else if (GameController* game = GameController::Instance())
        player = game->LocalPlayer();
    // Held in a local so that the raw pointer given to Show stays valid during the call.
    const RaycastDataPtr data = player ? player->RaycastData.Get() : nullptr;
    Show(data.get());
}

void StabilityText::Show(const RaycastData* data)
{
    engine::Text* text = Text.Get();
    const bool turkish = SettingsStore::IsTurkish();
    engine::GameObject* hit = data ? data->GameObject.Get() : nullptr;
    if (!hit)
    {
        SetShown(false);
        return;
    }
    if (const LootObjectJoint* joint = hit->GetComponent<LootObjectJoint>())
    {
        // Truncation decides visibility here: a joint at 0.9 becomes 0 and is hidden, while one at
        // 1.2 shows 1%.
        const int whole = static_cast<int>(joint->Health());
        if (whole == 0)
        {
            SetShown(false);
            return;
        }
        SetShown(true);
        Bar(joint->Health());
        if (text)
            text->SetColor(m_AuthoredColor);
        if (whole > 0)
        {
            if (text)
                text->SetText((turkish ? "CANI " : "HEALTH ") + engine::NumberText::Whole(whole) + "%");
        }
        else
            SetShown(false);
        return;
    }
    if (MineableObject* resource = hit->GetComponent<MineableObject>())
    {
        // Looking at a resource also has a side effect: if it has no hitting player yet, it gets
        // the local one. An existing one is kept.
        if (!resource->HittingPlayer)
            if (GameController* game = GameController::Instance())
                if (PlayerEventHandler* player = game->LocalPlayer())
                    resource->HittingPlayer = engine::Ref<engine::GameObject>(&player->GetGameObject());
        SetShown(true);
        Bar(resource->Health());
        if (text)
            text->SetColor(m_AuthoredColor);
        // Tests the unrounded value, unlike the joint branch, so a resource at 0.5 stays visible
        // and reads 0%.
        if (resource->Health() > 0.f)
        {
            if (text)
                text->SetText((turkish ? "SAĞLAMLIK " : "DURABILITY ") +
                              engine::NumberText::Whole(static_cast<int>(resource->Health())) + "%");
        }
        else
            SetShown(false);
        return;
    }
    platform::Builder* builder = platform::Builder::Instance(GetScene());
    platform::BuildPart* target = builder ? builder->TargetedPart() : nullptr;
    if (!target)
        return;
    // Parts the kit knows but that carry no health of their own have nothing to display.
    const CustomGenericPart* part = target->GetGameObject().GetComponent<CustomGenericPart>();
    if (!part)
    {
        SetShown(false);
        return;
    }
    SetShown(true);
    const float health = part->Health();
    Bar(health);
    if (!text)
        return;
    const platform::BuildManager* manager = platform::BuildManager::Instance(GetScene());
    // Physics counts when it is on for the whole manager or for this part alone. The instability
    // test also needs a manager to ask, so without one the part falls through to the health texts.
    const bool physics = (manager && manager->m_UsePhysics) || target->m_UseConditionalPhysics;
    if (physics && manager && !manager->IsStable(*target))
    {
        text->SetColor(engine::Color::Red());
        text->SetText(turkish ? "DENGESIZ" : "UNSTABLE");
        return;
    }
    text->SetColor(m_AuthoredColor);
    // Only parts under physics get the near-destruction wording, at health 1 or below; a part
    // without physics shows its percentage even then.
    if (physics)
        text->SetText(health <= 1.f ? (turkish ? "YOK OLCAK" : "ALMOST DESTROYED")
                                    : (turkish ? "SAĞLAMLIK " : "DURABILITY ") + Percent(health));
    else
        text->SetText((turkish ? "SAĞLAMLIK " : "STABLE AT ") + Percent(health));
}

} // namespace vh
