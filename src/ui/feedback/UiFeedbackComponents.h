#pragma once

namespace vh
{
// SocialMedya and its operations.
void RegisterUiFeedbackComponents();
} // namespace vh
