#pragma once

namespace vh
{

// ItemInspector by its own name, with the inspector's button operations
// ("On_ConsumeClicked", "On_ConsumeClickedEat", "On_DismantleClicked", "On_SplitClicked", "On_DropClicked",
// "On_UnloadClicked", "HideLan").
void RegisterInspectorComponents();

} // namespace vh
