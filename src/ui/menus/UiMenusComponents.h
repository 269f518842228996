#pragma once

namespace vh
{
// ExtraMenu, by its own name.
void RegisterUiMenusComponents();
} // namespace vh
