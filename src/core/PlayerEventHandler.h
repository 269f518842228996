#pragma once

#include "core/EntityEventHandler.h"
#include "core/RaycastData.h"
#include "engine/core/GameObject.h"

#include <deque>
#include <memory>

namespace vh
{

class SavableItem;
class SleepingBag;
class BuildingPiece;

// The player's hub. Members keep the order and initial values the game's design gives them.
class PlayerEventHandler : public EntityEventHandler
{
public:
    Attempt<int, bool> Reload;
    Activity Swim;
    Attempt<> SwimUp;
    Attempt<> SwimDown;
    Value<engine::Vector3> LastSleepPosition{engine::Vector3(0.f)};
    Value<float> Stamina{100.f};
    Value<float> Thirst{100.f};
    Value<float> Hunger{100.f};
    Value<int> Defense{0};
    Value<engine::Vector2> MovementInput{engine::Vector2(0.f)};
    Value<engine::Vector2> LookInput{engine::Vector2(0.f)};
    Value<engine::Vector3> LookDirection{engine::Vector3(0.f)};
    Value<bool> ViewLocked{false};
    Value<float> MovementSpeedFactor{1.f};
    // Ladders whose trigger the player is inside, first entered first.
    std::deque<engine::Ref<engine::GameObject>> NearLadders;
    Value<RaycastDataPtr> RaycastData{nullptr};
    Attempt<> InteractOnce;
    Value<bool> InteractContinuously{false};
    Value<bool> IsCloseToAnObject{false};
    Attempt<std::shared_ptr<SavableItem>, bool> ChangeEquippedItem;
    Value<std::shared_ptr<SavableItem>> EquippedItem{nullptr};
    Attempt<> DestroyEquippedItem;
    Attempt<SleepingBag*> StartSleeping;
    Activity Sleep;
    Activity Walk;
    Attempt<> AttackOnce;
    Attempt<> AttackContinuously;
    Value<bool> CanShowObjectPreview{false};
    Attempt<> PlaceObject;
    Value<float> ScrollValue{0.f};
    Value<engine::Ref<BuildingPiece>> SelectedBuildable{engine::Ref<BuildingPiece>()};
    Activity SelectBuildable;
    Attempt<float> RotateObject;
    Activity Run;
    Activity Crouch;
    Activity Jump;
    Activity Aim;

    // From the Death message to the Respawn message (a start-over included). Meanwhile no save writes what
    // the player carries, where it stands, its vitals or its view, and no health change is approved.
    Value<bool> Respawning{false};
};

} // namespace vh
