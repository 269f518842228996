#pragma once

#include "creatures/AIAction.h"

namespace vh
{

// Hunger and eating: the hub's IsHungry turns true m_HungerInterval seconds after LastFedTime; then the
// creature walks a little way to graze or feed for m_EatTime seconds, which sets LastFedTime and clears
// IsHungry. Needs "Is Hungry", brings about "Is Hungry" false.
class Eat : public AIAction
{
public:
    float m_HungerInterval = 180.f;
    float m_EatTime = 4.f;
    float m_SearchRadius = 8.f;

    Eat();
    Eat(const Eat& other);

    void Configure(const engine::Config& config) override;
    const char* ActionName() const override { return "Eat"; }
    void Sense(WorldState& state) override;
    void Activate() override;
    void OnUpdate() override;
    bool IsDone() override;
    void OnDeactivate() override;

private:
    float m_EatingUntil = -1.f;
    bool m_Done = false;
};

} // namespace vh
