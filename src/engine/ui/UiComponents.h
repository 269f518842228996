#pragma once

namespace vh::engine
{

// Registers the UI component types under their class names ("Canvas", "RectTransform", "Image", "Text",
// "Button", "CanvasGroup", "LayoutGroup", "ScrollRect", "EventSystem") so layouts in content/ui can use them.
void RegisterUiComponents();

} // namespace vh::engine
