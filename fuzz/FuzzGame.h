#pragma once

#include <string>

namespace vh::engine
{
class Engine;
class Scene;
} // namespace vh::engine

namespace vh::fuzz
{

// What the program registers before its first scene: every component type of every library.
void RegisterGameComponents();
// The engine systems of a headless run: the null renderer, physics and silent audio (with the content's
// clips when `withClips`); scenes load from content as in the program.
void AddHeadlessSystems(engine::Engine& engine, bool withClips);
// A copy of the content folder in the scratch directory, made once, which harnesses may add files to; it is
// this process's content folder from then on.
const std::string& ScratchContent();

// The island scene ("NewMap") without its ground: the player, the inventory, the game screen and the touch
// controls, which is what the console and the saved slots meet, without the seconds the terrain takes to
// grow. Built from the scene file itself, so it follows the content. False (logged) when it cannot be built.
bool BuildIslandPlayer(engine::Scene& scene);
constexpr const char* IslandPlayerScene = "Island Player";
// The main menu without its vista's ground, the same way: the menu, its settings, the daily reward and the
// achievements button.
bool BuildMainMenu(engine::Scene& scene);
constexpr const char* MainMenuScene = "Menu Without Vista";

} // namespace vh::fuzz
