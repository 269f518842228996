/*
 * Casts a ray along the camera's view each frame to choose between two water prompts, and refills
 * the held bottle on request. OnEnable takes the equipped item and works out whether it can be
 * refilled; Update and Refill both work on that stored item. A change of item therefore reaches
 * them at the next enable, which EquippedItemStandIn::ShowHeld brings about by switching a held
 * object off and on.
 */
#include "player/FPWater.h"

#include "core/GameController.h"
#include "core/MessageFeed.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "items/SavableItem.h"
#include "persistence/SettingsStore.h"
#include "player/KR_Swim.h"
#include "player/LayerMaskField.h"
#include "player/Water.h"

namespace vh
{
namespace
{
constexpr const char* kRefill = "Refill";
constexpr const char* kContainerAmount = "Container Amount";

// Replaces the first "{0}" with the name. The text must contain that marker: otherwise find
// returns npos and replace throws std::out_of_range.
std::string WithName(const char* text, const std::string& name)
{
    std::string out = text;
    out.replace(out.find("{0}"), 3, name);
    return out;
}
} // namespace

void FPWater::Configure(const engine::Config& c)
{
    c.ReadRef("m_WorldCamera", m_WorldCamera);
    ReadLayerMask(c, "m_LayerMask", m_LayerMask);
    c.ReadRef("m_FPManager", m_FPManager);
    c.ReadRef("m_AudioSource", m_AudioSource);
    c.Read("m_AttackAudio", m_AttackAudio);
    c.ReadRef("m_RefillMessage", m_RefillMessage);
    c.ReadRef("m_NotMessage", m_NotMessage);
}

void FPWater::OnEnable()
{
    const PlayerEventHandler* player = Player();
    // The shared pointer keeps the item alive for as long as this component refers to it, even
    // after the player has put it away.
    m_EquippedObject = player ? player->EquippedItem.Get() : nullptr;
    const SavableItem* bottle = m_EquippedObject.get();
    // Decided once per enable: Refill needs all four properties, while the prompt in Update asks
    // for kRefill instead.
    m_canUse = bottle && bottle->HasProperty("Can Consume") && bottle->HasProperty("Consume Amount") &&
               bottle->HasProperty(kContainerAmount) && bottle->HasProperty("Container Capacity");
}

void FPWater::OnDisable()
{
    // Update does not run while the component is disabled, so a prompt left on would stay on the
    // screen.
    ShowPrompt(m_RefillMessage, false);
    ShowPrompt(m_NotMessage, false);
}

// The configured transform wins over the game controller's world camera. The result is null when
// there is neither, and Update then does nothing.
engine::Transform* FPWater::Camera() const
{
    if (engine::Transform* camera = m_WorldCamera.Get())
        return camera;
    const GameController* game = GameController::Instance();
    engine::GameObject* camera = game ? game->WorldCamera() : nullptr;
    return camera ? &camera->GetTransform() : nullptr;
}

// Does nothing when the prompt is unset or already in the wanted state, so Update can call it
// every frame. The text is written each time a prompt goes from hidden to shown, so a change of
// language takes effect at the next showing.
void FPWater::ShowPrompt(const engine::Ref<engine::GameObject>& prompt, bool shown) const
{
    engine::GameObject* go = prompt.Get();
    if (!go || go->ActiveSelf() == shown)
        return;
    if (shown)
        if (engine::Text* text = go->GetComponentInChildren<engine::Text>(true))
        {
            const bool turkish = SettingsStore::IsTurkish();
            const bool refill = go == m_RefillMessage.Get();
            text->SetText(refill ? (turkish ? "ŞİŞEYİ DOLDUR" : "REFILL THE BOTTLE")
                                 : (turkish ? "BU SU İÇİLMEZ" : "THIS WATER IS NOT DRINKABLE"));
        }
    go->SetActive(shown);
}

void FPWater::Update()
{
    const engine::Transform* camera = Camera();
    if (!camera)
        return;
    engine::RaycastHit hit;
    const engine::Vector3 from = camera->Position(), along = camera->Forward();
    // This first ray has no range limit: it finds out whether the thing looked at is water at all.
    // Anything else hides both prompts, however far away it is.
    if (!engine::Physics::Raycast(from, along, hit, engine::Physics::kInfinity, m_LayerMask,
                                  engine::QueryTriggerInteraction::Collide) ||
        !hit.collider)
        return;
    const Water* water = hit.collider->GetGameObject().GetComponent<Water>();
    if (!water)
    {
        ShowPrompt(m_RefillMessage, false);
        ShowPrompt(m_NotMessage, false);
        return;
    }
    // The same ray again, limited to kReach. Water 8 units away passes the first ray but stops
    // here, so no prompt is turned on from that distance.
    if (!engine::Physics::Raycast(from, along, hit, kReach, m_LayerMask, engine::QueryTriggerInteraction::Collide) ||
        !hit.collider)
        return;
    if (!water->isDrinkable)
    {
        ShowPrompt(m_RefillMessage, false);
        ShowPrompt(m_NotMessage, true);
        return;
    }
    const SavableItem* bottle = m_EquippedObject.get();
    if (!bottle || !bottle->HasProperty(kRefill))
    {
        ShowPrompt(m_RefillMessage, false);
        ShowPrompt(m_NotMessage, false);
        return;
    }
    // The refill is offered only for water on the layer that KR_Swim takes as water to swim in.
    if (hit.collider->GetGameObject().Layer() == engine::Layers::NameToLayer(KR_Swim::kSwimLayer))
    {
        ShowPrompt(m_NotMessage, false);
        ShowPrompt(m_RefillMessage, true);
    }
}

void FPWater::Refill()
{
    SavableItem* bottle = m_EquippedObject.get();
    if (!m_canUse || !bottle)
        return;
    ItemProperty::Value* amount = bottle->GetPropertyValue(kContainerAmount);
    if (!amount)
        return;
    // Read before SetValue below overwrites the amount, since the message depends on what was in
    // the bottle: 0.2 counts as refilled, 0.5 as already full.
    const bool full = amount->m_Float.Current() >= kFullAmount;
    if (MessageFeed* feed = MessageFeed::Instance())
        feed->PushMessage(WithName(full ? "<color=red>{0}</color> is <color=yellow>already full</color>"
                                        : "<color=red>{0}</color> is <color=yellow>refilledl</color>",
                                   bottle->Name()),
                          engine::Color(0.f, 0.f, 0.f, 0.f), kMessageLineHeight);
    // Sets the amount instead of adding to it, so a bottle at 0 and one at 0.2 both end at 0.5.
    // The property's default is carried over unchanged.
    amount->SetValue(ItemProperty::Type::Float, ItemProperty::Float(kFullAmount, amount->m_Float.Default()));
    if (!m_AttackAudio.empty())
    {
        // The index relies on Range leaving out its upper bound: with one clip the call is
        // Range(0, 1) and has to give 0.
        const std::string& clip =
            m_AttackAudio[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_AttackAudio.size())))];
        if (engine::AudioSource* source = m_AudioSource.Get())
            source->PlayOneShot(clip, 0.6f);
        else
            engine::Audio::PlayOneShot2D(clip, 0.6f);
    }
}

} // namespace vh
