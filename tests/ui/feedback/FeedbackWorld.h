/*
 * Gives the feedback tests a rating panel in a headless world, together with the settings and
 * stores it reads. FeedbackWorld loads the service text, builds the canvas from JSON and finds the
 * RatingHost on it; the host owns the panel and passes Configure, Start and Update on to it. Tests
 * drive the panel through Panel(), read the visible parts through Form() and wait for a mail with
 * StepUntilSent. Stores and service settings are global, so the destructor puts them away again
 * for the next world.
 */
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "persistence/ServiceSettings.h"
#include "persistence/SettingsStore.h"
#include "platform/links/LinkOpener.h"
#include "support/TestWorld.h"
#include "ui/feedback/RatingPanel.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace vh::test
{

// The smallest owner of a rating panel: the panel's parts as its fields, as the menus have them.
class RatingHost : public engine::Component, public RatingPanelOwner
{
public:
    // The panel holds on to this and RatePuan from the constructor, so a test can read here what
    // RatePick and RateUs have done.
    int Rated = 0;
    int RatePuan = 0;
    engine::Ref<engine::GameObject> RateObject, FeedbackRated, FeedbackStorePage, AlreadyRated;

    // The panel gets the addresses of the four Refs while they are still empty; Configure fills
    // them later.
    RatingHost() : m_Panel(*this, Rated, RatePuan, {&RateObject, &FeedbackRated, &FeedbackStorePage, &AlreadyRated}) {}
    void Configure(const engine::Config& c) override
    {
        c.ReadRef("RateObject", RateObject);
        c.ReadRef("FeedbackRated", FeedbackRated);
        c.ReadRef("FeedbackStorePage", FeedbackStorePage);
        c.ReadRef("AlreadyRated", AlreadyRated);
        // Runs after the four parts have been read; the panel takes its own keys, such as the
        // stars, SendButton and MailStatus, from the same config.
        m_Panel.Configure(c);
    }
    void Start() override { m_Panel.Start(); }
    void Update() override { m_Panel.Update(); }

    RatingPanel& Rating() override { return m_Panel; }
    const char* RatingOwnerType() const override { return "RatingHost"; }

private:
    // Declared last so that the fields handed to its constructor exist before it and are destroyed
    // after it.
    RatingPanel m_Panel;
};

// Returns a full set of service settings as JSON text. Overrides replace single top-level keys:
// {"SmtpPort": 70000} changes the port and leaves the rest alone.
inline std::string ServiceText(const std::string& overrides = "")
{
    // Both mail addresses are placeholders in square brackets here, so a test that wants a mail to
    // go out has to override them.
    nlohmann::json j = nlohmann::json::parse(R"({"AndroidAppKey": "a", "IOSAppKey": "i", "TimeUrl": "", "NetCaFile": "",
      "AchievementSurvival": "a1", "AchievementBoars": "a2", "AchievementDeer": "a3", "AchievementWolves": "a4",
      "AchievementBears": "a5", "AchievementCannibals": "a6", "AchievementRocks": "a7", "AchievementTrees": "a8",
      "LeaderboardKills": "l1", "BundleId": "com.vornhal.test",
      "mailFrom": "[Your mail from which messages will be sent]", "mailTo": "[Your feedback mail]",
      "SmtpHost": "127.0.0.1", "SmtpPort": 587, "StoreLink": "market://details?id=",
      "OtherGameId": "com.vornhal.other", "InstagramApp": "instagram://user?username=v",
      "InstagramWeb": "https://127.0.0.1/instagram", "FacebookApp": "fb://page/v",
      "FacebookWeb": "https://127.0.0.1/facebook", "TwitterApp": "twitter://user?screen_name=v",
      "TwitterWeb": "https://127.0.0.1/twitter", "WebSite": "https://127.0.0.1/site",
      "LinkAppSchemes": "market,instagram,fb,twitter"})");
    if (!overrides.empty())
        j.update(nlohmann::json::parse(overrides));
    return j.dump();
}

// A headless world with memory stores, the test service settings, a recording link opener and a rating panel
// laid out as the menus lay it out.
class FeedbackWorld : public TestWorld
{
public:
    explicit FeedbackWorld(const std::string& serviceOverrides = "")
    {
        // Component types must be registered before Build meets their names in the scene text.
        engine::RegisterUiComponents();
        engine::ComponentRegistry::Instance().Register<RatingHost>("RatingHost");
        // Comes before the rest so that nothing a test saves reaches stores on disk, and each
        // world starts with its own.
        GameStores::UseMemory();
        const auto errors = ServiceSettings::Load(ServiceText(serviceOverrides), "test services");
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Record mode keeps the links in a list for tests to look at. The engine owns the opener;
        // the pointer kept here is only for reading.
        links = GetEngine().AddSystem(std::make_unique<platform::LinkOpener>(platform::LinkOpener::Mode::Record));
        std::string stars;
        std::string starFields;
        // Writes two pieces of JSON for stars 1 to 5: the child objects, with commas between them,
        // and the fields "Rate1" to "Rate5" with their paths. The fields each end in a comma
        // because "RateObject" follows them.
        for (int n = 1; n <= 5; ++n)
        {
            stars += std::string(n > 1 ? "," : "") + R"({"name": "Star)" + std::to_string(n) +
                     R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
            starFields +=
                R"("Rate)" + std::to_string(n) + R"(": "/Canvas/Rate/RateObject/Star)" + std::to_string(n) + R"(", )";
        }
        // Only the stars are active at first; the other three parts start hidden, so Form() begins
        // as "stars". The paths in the host's fields must match the names of the children below.
        root = Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RatingHost", )" + starFields +
                     R"("RateObject": "/Canvas/Rate/RateObject", "FeedbackRated": "/Canvas/Rate/FeedbackRated",
            "FeedbackStorePage": "/Canvas/Rate/FeedbackStorePage", "AlreadyRated": "/Canvas/Rate/AlreadyRated",
            "RateOn": {"shape": "circle", "color": "#FFD000"}, "RateOff": {"shape": "circle", "color": "#404040"},
            "userMessage": "/Canvas/Rate/FeedbackStorePage/Message",
            "SendButton": "/Canvas/Rate/FeedbackStorePage/SendButton",
            "MailStatus": "/Canvas/Rate/FeedbackStorePage/MailStatus"}],
          "children": [{"name": "Rate", "components": [{"type": "RectTransform"}], "children": [
            {"name": "RateObject", "components": [{"type": "RectTransform"}], "children": [)" +
                     stars + R"(]},
            {"name": "FeedbackRated", "active": false, "components": [{"type": "RectTransform"}]},
            {"name": "FeedbackStorePage", "active": false, "components": [{"type": "RectTransform"}], "children": [
              {"name": "Message", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "InputField", "m_TextComponent": "/Canvas/Rate/FeedbackStorePage/Message/Text"}],
               "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
              {"name": "SendButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
              {"name": "MailStatus", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
            {"name": "AlreadyRated", "active": false, "components": [{"type": "RectTransform"}]}]}]})");
        EXPECT_NE(root, nullptr);
        host = root ? root->GetComponent<RatingHost>() : nullptr;
        // One frame runs here, so a test starts with a world that has already been stepped.
        Step();
    }
    ~FeedbackWorld() override
    {
        // A derived destructor runs before its base, so settings and stores are put away while the
        // TestWorld part still exists.
        ServiceSettings::Reset();
        GameStores::Close();
    }

    RatingPanel& Panel() { return host->Rating(); }
    // Looks at the part's own active flag and not at its parents; an empty Ref counts as not
    // shown.
    bool Shown(const engine::Ref<engine::GameObject>& part) const { return part && part->ActiveSelf(); }
    // Lists the visible parts in a fixed order, so one comparison also proves that the others are
    // hidden: "+rated+form" means no stars and no thanks.
    std::string Form() const
    {
        return std::string(Shown(host->RateObject) ? "stars" : "") + (Shown(host->FeedbackRated) ? "+rated" : "") +
               (Shown(host->FeedbackStorePage) ? "+form" : "") + (Shown(host->AlreadyRated) ? "+thanks" : "");
    }
    // Steps frames (and lets real time pass) until the mail is no longer in flight; false on time-out.
    bool StepUntilSent(double seconds)
    {
        // Real time and not frame time, because the mail server answers in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Any state but Sending ends the wait, so true also covers a failed mail, and the caller
        // has to check State().
        while (Panel().State() == RatingPanel::MailState::Sending)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // None of these three is owned here; they are valid as long as the engine and its scene keep
    // the objects.
    platform::LinkOpener* links = nullptr;
    engine::GameObject* root = nullptr;
    RatingHost* host = nullptr;
};

} // namespace vh::test
