#include "engine/render/RenderRegistry.h"

#include <memory>
#include <unordered_map>

namespace vh::engine
{

namespace
{
// Entries go as soon as they are empty, so an engine built later at the same address starts clean.
std::unordered_map<const Engine*, std::unique_ptr<RenderRegistry>>& All()
{
    static std::unordered_map<const Engine*, std::unique_ptr<RenderRegistry>> all;
    return all;
}
} // namespace

RenderRegistry& RenderRegistry::Of(Engine& engine)
{
    auto& slot = All()[&engine];
    if (!slot)
        slot = std::make_unique<RenderRegistry>();
    return *slot;
}

RenderRegistry* RenderRegistry::Find(const Engine& engine)
{
    auto it = All().find(&engine);
    return it == All().end() ? nullptr : it->second.get();
}

void RenderRegistry::Release(const Engine& engine) { All().erase(&engine); }

} // namespace vh::engine
