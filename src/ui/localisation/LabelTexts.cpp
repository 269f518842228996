/*
 * Holds the Turkish and English wording of both menu controllers as compile-time tables. Rows used
 * by both sit in one shared table, and MainMenu and InGame join it with the rows of one controller
 * to make the list a LabelSet is built from. Each row is matched to content by its field name, so
 * renaming a field here unbinds its label unless the content changes too. Amounts are plain text:
 * the "10 Coins" row does not follow the constant that ExtraMenu pays.
 */
#include "ui/localisation/LabelTexts.h"

#include <array>

namespace vh
{
namespace
{
// The odd letters are the game's own and kept on purpose: the dotted capital İ in "Grafİk" and "Doku
// Fİltreleme", the dotless ı in "anısotropıc f.", the capital I's of the work-in-progress notice, the literal
// "%1", and "ÇIKIS", "OYUNU BASLAT", "TEKRAR BASLA", "ANA MENU" without their Turkish letters.
constexpr std::array<LabelText, 21> kShared = {{
    {"LanguageText", "TÜRKÇE", "ENGLISH"},
    {"SettingsText", "AYARLAR", "SETTINGS"},
    {"AQualityText", "Grafİk", "GRAPHICS"},
    {"AShadowsText", "Gölgeler", "SHADOWS"},
    {"AAnisotropicText", "Doku Fİltreleme", "anısotropıc f."},
    {"AFPSText", "FPS", "FPS"},
    {"ASESText", "SES", "SOUND"},
    {"ASensitivityText", "HASSASİYET", "SENSITIVITY"},
    {"AAIMSensitivityText", "NİŞAN HASSASİYETİ", "AIM SENSITIVITY"},
    {"ALanguageText", "DİL", "Language"},
    {"AReturnText", "MENÜYE GERİ DÖN", "RETURN TO MENU"},
    {"RateText", "Lütfen Oyunu Oyla", "Please Rate Us"},
    {"RateYESText", "Puan Ver", "RATE NOW"},
    {"RPlayersText", "Çok az oyuncu puan veriyor", "Only %1 players rate this work"},
    {"RFeedback1Text", "Tamamdır", "thanks"},
    {"RFeedback2Text", "Puan İçin Teşekkürler", "for the feedback"},
    {"RCloseText", "kapat", "close"},
    {"FeedbackText2", "Fikirlerini ve tecrübelerini paylaş...", "Share your thoughts and experiences..."},
    {"FeedbackText3", "geliştiriciye yolla", "SEND THE FEEDBACK"},
    {"FreeText", "VİDEO İZLE", "WATCH VIDEO"},
    {"VideoCoins", "10 Altın", "10 Coins"},
}};

// Joined to the 21 shared rows, these 14 give the main menu 35 labels. The array size is written
// out, so it must change with the rows: a size too small does not compile, and one too large
// leaves rows with an empty field name at the end.
constexpr std::array<LabelText, 14> kMainMenu = {{
    {"FeedbackText1", "geliştirmeme yardım et", "How to make it better"},
    {"PlayText", "OYUNU BASLAT", "PLAY GAME"},
    {"SkillsText", "ÇOK OYUNCULU", "MULTIPLAYER"},
    {"ItemShopText", "hala yapım aşamasında\n hızlı güncellemeler geliyor",
     "stIll work In progress\n I'm workIng for fast updates"},
    {"ExitText", "ÇIKIS", "EXIT"},
    {"OtherGameText", " ONLINE OYUNUM", "My ONLINE Game"},
    {"InfoText", "YENİ ONLİNE OYUNUM", "CHECK OUT MY NEW ONLINE GAME"},
    {"DownloadText", "OYUNU ŞİMDİ İNDİR :)", "DOWNLOAD NOW :)"},
    {"CancelText", "KAPAT", "CLOSE"},
    {"CancelText2", "KAPAT", "CLOSE"},
    {"CancelText3", "KAPAT", "CLOSE"},
    {"BGText1Text", "günlük ödül", "daily reward"},
    {"BGText2Text", "+100 ALTIN", "+100 COINS"},
    {"BG24HoursText", "HER 24 SAAT BURAYA GEL", "COME EVERY 24 HOURS"},
}};

// Joined to the shared rows, these 33 give 54 labels in the game. The PauseText row has just the
// wording for a successful save; ExtraMenu::WritePauseTitle repeats that wording and adds the one
// for a failed save, so the two places have to change together.
constexpr std::array<LabelText, 33> kInGame = {{
    {"FeedbackText1", "Geliştirmeme yardım et", "How to make it better"},
    {"FeedbackText4", "Mesaj yolla", "SEND FEEDBACK"},
    {"QuickDesc", "ELİNDEKİNİ TÜKETMEK İÇİN HIZLI KULLANIM", "QUICK USE FOR FOOD & BOTTLE & MEDKIT"},
    {"QuickUse", "KULLAN", "USE IT"},
    {"QuickClose", "KAPAT", "CLOSE"},
    {"LimitedText1", "KISA ZAMANLI TEKLİF", "LIMITED TIME OFFER"},
    {"LimitedText2", "YENİ OYUNUMA BİR GÖZ ATIP İNDİRİR MİSİN?\n GERÇEKTEN ÇOK TEŞEKKÜR EDERİM.",
     "please check out my new awesome game\n WE REALLY NEED YOUR SUPPORT"},
    {"LimitedText3", "ÖDÜL: 50 ALTIN", "REWARD: 50 COINS"},
    {"LimitedRate", "ŞİMDİ İNDİR :)", "DOWNLOAD NOW :)"},
    {"EquipmentText", "TEÇHİZAT", "EQUIPMENT"},
    {"DefenseText", "SAVUNMA:", "DEFENSE:"},
    {"InventoryText", "ENVANTER", "INVENTORY"},
    {"CraftingText", "ÜRETİM", "CRAFTING"},
    {"FurnaceText", "FIRIN", "FURNACE"},
    {"CampfireText", "KAMP ATEŞİ", "CAMPFIRE"},
    {"AnvilText", "ÖRS", "ANVIL"},
    {"AnvilItemText", "Buraya eşya koy", "Place an item here"},
    {"AnvilRepairText", "TAMİR", "Repair"},
    {"LootText", "GANİMET", "LOOT"},
    {"InspectorConsumeText", "TÜKET", "Consume"},
    {"InspectorDropText", "DÜŞÜR", "Drop"},
    {"InspectorDestroyText", "PARÇALA", "DISMANTLE"},
    {"RecipeCraftText", "ÜRET", "CRAFT"},
    {"BuyButtonText1", "SATIN AL", "BUY"},
    {"BuyButtonText2", "SATIN AL", "BUY"},
    {"CancelButtonText1", "İPTAL", "CANCEL"},
    {"CancelButtonText2", "İPTAL", "CANCEL"},
    {"CancelButtonText3", "İPTAL", "CANCEL"},
    {"CancelButtonText4", "İPTAL", "CANCEL"},
    {"PauseText", "OYUN KAYDEDİLDİ", "GAME SAVED"},
    {"ResumeText", "DEVAM", "RESUME"},
    {"RestartText", "TEKRAR BASLA", "RESTART"},
    {"ReturnText", "ANA MENU", "MAIN MENU"},
}};

// Copies the rows of a, then those of b, and keeps their order. The copied rows still view string
// literals, which live as long as the program. A field name should appear in one of the two tables
// only, because LabelSet::Label stops at the first match.
std::vector<LabelText> Join(std::span<const LabelText> a, std::span<const LabelText> b)
{
    std::vector<LabelText> all(a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    return all;
}
} // namespace

// These three return views of the constant tables without copying; MainMenu and InGame build a new
// vector on every call.
std::span<const LabelText> LabelTexts::Shared() { return kShared; }
std::span<const LabelText> LabelTexts::MainMenuOnly() { return kMainMenu; }
std::span<const LabelText> LabelTexts::InGameOnly() { return kInGame; }
std::vector<LabelText> LabelTexts::MainMenu() { return Join(kShared, kMainMenu); }
std::vector<LabelText> LabelTexts::InGame() { return Join(kShared, kInGame); }

} // namespace vh
