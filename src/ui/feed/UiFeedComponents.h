#pragma once

namespace vh
{
// MessageDisplayer, by its own name.
void RegisterUiFeedComponents();
} // namespace vh
