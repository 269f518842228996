/*
 * Builds the small scene on which the message feed tests run and hands back its MessageDisplayer.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"
#include "ui/feed/MessageDisplayer.h"
#include "ui/feed/UiFeedComponents.h"

#include <gtest/gtest.h>

namespace vh::test
{

// "Canvas" with a vertical list "Feed" holding the feed and its hidden line template "Line" (tagged "MESSAGE").
inline MessageDisplayer* BuildFeed(TestWorld& world)
{
    // Both registrations come before Build, because the scene text names its component types as
    // strings and those have to be known by then.
    engine::RegisterUiComponents();
    RegisterUiFeedComponents();
    engine::GameObject* canvas = world.Build(R"({
        "name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{
            "name": "Feed",
            "components": [
                {"type": "RectTransform", "m_SizeDelta": [400, 300]},
                {"type": "LayoutGroup"},
                {"type": "MessageDisplayer", "m_MessageTemplate": "Line"}],
            "children": [{
                "name": "Line", "tag": "MESSAGE",
                "components": [
                    {"type": "RectTransform", "m_SizeDelta": [400, 30]},
                    {"type": "CanvasGroup"},
                    {"type": "Text", "m_Text": "template"}]
            }]
        }]
    })");
    EXPECT_TRUE(canvas) << "the feed scene did not build";
    // EXPECT_TRUE records the failure but does not stop the test, so a scene that did not build
    // gives the caller a null pointer. Find starts at the canvas, so "Feed" is its direct child.
    return canvas ? canvas->GetTransform().Find("Feed")->GetGameObject().GetComponent<MessageDisplayer>() : nullptr;
}

} // namespace vh::test
