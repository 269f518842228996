#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class RaycastManager;
struct RaycastData;

// The readout of what the interaction ray points at: a creature's loot joint, a resource, or the part the
// builder targets, as a bar and a line of text.
class StabilityText : public engine::Component
{
public:
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Image> ImageBar;
    engine::Ref<engine::Image> ImageBarBackground;
    engine::Ref<RaycastManager> raycastmanager;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    // One frame's readout for this hit (nullptr: no data).
    void Show(const RaycastData* data);

    // "0": rounded to a whole number, halves away from zero.
    static std::string FormatZero(float value);
    static std::string Percent(float health) { return FormatZero(health) + "%"; }

private:
    void SetShown(bool shown);
    void Bar(float health);

    engine::Color m_AuthoredColor = engine::Color::White();
};

} // namespace vh
