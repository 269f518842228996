#pragma once

namespace vh
{

// ItemInspector and QuickEatButton by their own names, with the inspector's button operations
// ("On_ConsumeClicked", "On_ConsumeClickedEat", "On_DismantleClicked", "On_SplitClicked", "On_DropClicked",
// "On_UnloadClicked", "HideLan").
void RegisterInspectorComponents();

} // namespace vh
