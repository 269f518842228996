#pragma once

#include "core/Message.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace vh::ItemProperty
{
class Value;
}

namespace vh
{

class FPManager;
class PlayerEventHandler;
class SavableItem;

// Base of every object held in the player's hands. Drawn with On_Draw(item) and put away with On_Holster();
// it reads and writes the item's own values at each use, never copies taken at the draw.
class FPObject : public engine::Component
{
public:
    // Weapon timers compare with this tolerance: at a fixed frame step, n frames of a rounded step may fall a
    // hair short of n × the step.
    static constexpr double kTimeTolerance = 1e-4;

    Message<> Draw;
    Message<> Holster;
    bool IsEnabled = false;
    std::shared_ptr<SavableItem> CorrespondingItem;
    double LastDrawTime = 0.0; // Time::NowPrecise()
    std::string m_ObjectName;
    int m_TargetFOV = 45;
    // The item's "Durability" value, or nullptr.
    ItemProperty::Value* m_Durability = nullptr;

    void Configure(const engine::Config& config) override;

    virtual void On_Draw(std::shared_ptr<SavableItem> item);
    virtual void On_Holster();

    PlayerEventHandler* Player() const;
    FPManager* Manager() const;

    // True once `now` has reached `time`, within kTimeTolerance.
    static bool Reached(double now, double time) { return now >= time - kTimeTolerance; }

protected:
    // Lowers the held item's "Durability" by one; at 0 or below the item breaks (DestroyEquippedItem).
    // False when it broke.
    bool WearOut();
    // The held item's own property, looked up now.
    ItemProperty::Value* ItemValue(const char* name) const;
};

} // namespace vh
