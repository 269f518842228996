#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh
{

// Keeps the first of its kind alive across scene loads, named with " Instance" appended; any later one (the
// same object made again by reloading its scene) removes its own object when it is created.
class DontDestroy : public engine::Component
{
public:
    static constexpr const char* NameSuffix = " Instance";

    void Awake() override;
    void OnDestroy() override;

    // The instance kept, or null.
    static DontDestroy* Instance();

private:
    static engine::Ref<DontDestroy>& Kept();
};

} // namespace vh
