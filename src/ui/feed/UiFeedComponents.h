#pragma once

namespace vh
{
// MessageDisplayer and ExtraMenu, by their own names.
void RegisterUiFeedComponents();
} // namespace vh
