#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace vh
{

// The maker's social pages (on the main menu's "SocialMedya" object, its buttons "Instagram", "Facebook",
// "Twitter" and "WebSite"): each opens the page's app link, waits a second of real time (the menus may have
// stopped the game's clock) and opens the web link unless the application lost focus or was paused
// meanwhile, which means the app took the link. SDL on a desktop reports an app link as opened even when
// nothing takes it, so only that loss of focus tells.
class SocialMedya : public engine::Component
{
public:
    static constexpr const char* TypeName = "SocialMedya";
    static constexpr float AppWaitSeconds = 1.f;

    bool mIsAppLeft = false;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void Instagram();
    void Facebook();
    void Twitter();
    // The maker's web site.
    void GooglePlus();

    // Link attempts whose web link is still to be decided.
    int Waiting() const { return m_Waiting; }

    static void Publish();

private:
    void OpenAppFirst(const char* appKey, const char* webKey);
    engine::Routine C_OpenAppFirst(std::string app, std::string web);

    int m_Waiting = 0;
};

} // namespace vh
