/*
 * Enters each UI component type into the single ComponentRegistry under a string equal to its
 * class name, so code that holds only a name can reach the type.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace vh::engine
{

void RegisterUiComponents()
{
    ComponentRegistry& r = ComponentRegistry::Instance();
    // The string is the lookup key: renaming a class is harmless as long as its string stays.
    r.Register<Canvas>("Canvas");
    r.Register<RectTransform>("RectTransform");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<LayoutGroup>("LayoutGroup");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<EventSystem>("EventSystem");
    r.Register<InputField>("InputField");
}

} // namespace vh::engine
