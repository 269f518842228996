#pragma once

namespace vh
{
// Save, DeleteAll and Reset, by their own names.
void RegisterPersistenceComponents();
} // namespace vh
