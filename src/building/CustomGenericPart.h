#pragma once

#include "building/AppearanceSettings.h"
#include "core/CustomGenericVitals.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh::platform
{
class BuildPart;
class PartSocket;
} // namespace vh::platform

namespace vh
{

class CustomBuildingMenu;

// The health, resistance and item costs of a part the kit places: charged when the kit reports the part
// placed by the player (never for the storage's own re-placements), repairs and upgrades paid from the
// player's "Inventory", every change reported in the feed.
class CustomGenericPart : public CustomGenericVitals
{
public:
    static constexpr const char* kStorageCountKey = "StorageCount";
    static constexpr const char* kMenuObject = "Circular Menu";
    static constexpr float kMessageSize = 16.f;

    bool SceneObject = false;
    std::vector<AppearanceSettings> AppearancesSettings;

    CustomGenericPart() = default;
    CustomGenericPart(const CustomGenericPart& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override {}

    bool HasRequiredPlacementItems();
    bool HasRequiredItems(const std::vector<RequiredItem>& items);
    void RepairPartByAppearanceIndex(int index);
    void UpgradePartByAppearanceIndex(int index);
    void OnPlacedPart(platform::BuildPart& part, platform::PartSocket* socket);
    void OnChangedApperance(platform::BuildPart& part, int appearanceIndex);
    void OnDestroyedPart(platform::BuildPart& part);

    platform::BuildPart* Part() const;
    float Health() const;
    // The first entry for `index`, or nullptr (logged).
    const AppearanceSettings* SettingsFor(int index) const;

private:
    ItemContainer* Inventory();
    CustomBuildingMenu* Menu() const;
    void Push(std::string_view text, bool green) const;
    void Charge(const std::vector<RequiredItem>& items);
    void ResistanceFor(int index);

    int m_Subscriptions[3] = {0, 0, 0};
    engine::Ref<engine::Component> m_Manager;
};

} // namespace vh
