/*
 * Turns a press on a social button into an app link with a web link as fallback. The operations
 * hand setting keys to OpenAppFirst, which looks up both links and starts a routine that owns its
 * copies across the wait. The pause and focus callbacks set mIsAppLeft, a flag shared by all
 * attempts, and the routine reads it when the wait ends.
 */
#include "ui/feedback/SocialMedya.h"

#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "persistence/ServiceSettings.h"
#include "ui/feedback/FeedbackLinks.h"

namespace vh
{

void SocialMedya::Start() { mIsAppLeft = false; }

void SocialMedya::OnApplicationPause(bool) { mIsAppLeft = true; }

void SocialMedya::OnApplicationFocus(bool focused)
{
    if (!focused)
        mIsAppLeft = true;
}

void SocialMedya::Instagram() { OpenAppFirst("InstagramApp", "InstagramWeb"); }
void SocialMedya::Facebook() { OpenAppFirst("FacebookApp", "FacebookWeb"); }
void SocialMedya::Twitter() { OpenAppFirst("TwitterApp", "TwitterWeb"); }

// This link goes straight to the browser path: there is no app to try first, so no routine and no
// wait.
void SocialMedya::GooglePlus() { FeedbackLinks::Open(GetScene().GetEngine(), ServiceSettings::String("WebSite")); }

void SocialMedya::OpenAppFirst(const char* appKey, const char* webKey)
{
    StartRoutine(C_OpenAppFirst(ServiceSettings::String(appKey), ServiceSettings::String(webKey)));
}

engine::Routine SocialMedya::C_OpenAppFirst(std::string app, std::string web)
{
    // A focus lost before this attempt says nothing about this link.
    mIsAppLeft = false;
    // Raised before the link opens and lowered as soon as the wait ends, whichever way the attempt
    // goes.
    ++m_Waiting;
    FeedbackLinks::Open(GetScene().GetEngine(), app);
    co_await engine::WaitRealtime(AppWaitSeconds);
    --m_Waiting;
    if (mIsAppLeft)
    {
        mIsAppLeft = false;
        co_return;
    }
    FeedbackLinks::Open(GetScene().GetEngine(), web);
}

void SocialMedya::Publish()
{
    engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
    ops.Add<SocialMedya>(TypeName, "Instagram", &SocialMedya::Instagram);
    ops.Add<SocialMedya>(TypeName, "Facebook", &SocialMedya::Facebook);
    ops.Add<SocialMedya>(TypeName, "Twitter", &SocialMedya::Twitter);
    ops.Add<SocialMedya>(TypeName, "GooglePlus", &SocialMedya::GooglePlus);
}

} // namespace vh
