#pragma once

#include <string>

namespace vh
{

class Console;
class SavableItem;

// The commands of the game's own features that the console library itself cannot reach without depending on
// them (the save cycle, the stores, the message feed, the item
// containers). They live in vh_console_game so that every game
// library can add its commands through vh_console alone.
class GameConsoleCommands
{
public:
    static void RegisterAll(Console& console);

    // print store settings|save KEY, print store settings|save list GLOB
    static void RegisterStores(Console& console);
    // save
    static void RegisterSave(Console& console);
    // print feed
    static void RegisterFeed(Console& console);
    // print collection, drag, dragout: the item containers on screen, through the UI event system
    static void RegisterSlots(Console& console);

    // One slot as `print collection` prints it: "3 "Pistol" 1 durability 80.000 ammo 5", or "3 empty".
    static std::string SlotLine(int index, const SavableItem* item);
};

} // namespace vh
