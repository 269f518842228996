#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class ItemHolder;

// One model the character can wear: shown while an equipment holder holds the item of that name.
struct EquipmentPiece
{
    std::string m_ItemName;
    engine::Ref<engine::GameObject> m_Object;
    // The equipment holder the piece is worn from; empty while it is not worn.
    std::weak_ptr<ItemHolder> CorrespondingHolder;
};

} // namespace vh
