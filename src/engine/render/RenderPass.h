#pragma once

#include <array>
#include <cstddef>

namespace vh::engine
{

// The parts of a frame that are timed and counted apart, in the order they are drawn.
enum class RenderPass
{
    Shadows = 0,
    Objects = 1,
    Grass = 2,
    Terrain = 3,
    Water = 4,
    Sky = 5,
    // See-through batches (sparks, smoke), over everything opaque and the sky.
    Blended = 6,
    Post = 7,
    Ui = 8,
};

inline constexpr std::size_t kRenderPassCount = 9;

// How the pass is called in `--bench` and `print render` ("trees and rocks" for Objects).
const char* RenderPassName(RenderPass pass);

inline constexpr std::array<RenderPass, kRenderPassCount> kRenderPasses = {
    RenderPass::Shadows, RenderPass::Objects, RenderPass::Grass, RenderPass::Terrain, RenderPass::Water,
    RenderPass::Sky,     RenderPass::Blended, RenderPass::Post,  RenderPass::Ui};

} // namespace vh::engine
