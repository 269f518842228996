/*
 * Turns a RenderPass into short display text with a plain switch. The texts are string literals,
 * so a caller may keep the pointer and must not free it.
 */
#include "engine/render/RenderPass.h"

namespace vh::engine
{

const char* RenderPassName(RenderPass pass)
{
    switch (pass)
    {
    case RenderPass::Shadows:
        return "shadows";
    case RenderPass::Objects:
        return "trees and rocks";
    case RenderPass::Grass:
        return "grass";
    case RenderPass::Terrain:
        return "terrain";
    case RenderPass::Water:
        return "water";
    case RenderPass::Sky:
        return "sky";
    case RenderPass::Blended:
        return "blended";
    case RenderPass::Post:
        return "post";
    case RenderPass::Ui:
        return "ui";
    }
    // Reached only by a value outside the enumerators, such as a cast of 9.
    return "?";
}

} // namespace vh::engine
