#pragma once

#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

class Component;
class Config;

// One call of a component's public operation by name (OperationRegistry), as content writes it:
//   {"m_Target": "/FPSController", "m_Component": "PlayerInputHandler", "m_Operation": "InventoryOpen"}
// with "m_Argument" (a whole number) for an operation that takes one. Bad bindings are content errors.
struct OperationBinding
{
    std::string m_Target; // the object's name or path, as written
    std::string m_Component;
    std::string m_Operation;
    std::optional<int> m_Argument;
    Ref<Component> m_Resolved;

    // Calls the operation; false, with a warning, when its component is gone.
    bool Invoke() const;
    // "/FPSController PlayerInputHandler.InventoryOpen"
    std::string Describe() const;

    // Reads the ordered list under `field`. The operations are checked at once, the targets once the whole
    // tree exists; `out` must not be resized afterwards.
    static void ReadList(const Config& config, std::string_view field, std::vector<OperationBinding>& out);
};

} // namespace vh::engine
