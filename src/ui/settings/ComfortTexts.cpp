/*
 * Holds the Turkish and English wording of the comfort and controls pages in constant tables and
 * picks the column for the language passed in. Three tables of fixed labels are handed out whole;
 * the rest are searched by Lookup, keyed by the stored or internal word. WaitingFor and Clash
 * build whole sentences around names that went through the same search. No language is remembered
 * here, so a caller has to ask again after the player changes it.
 */
#include "ui/settings/ComfortTexts.h"

#include <array>

namespace vh
{
namespace
{
// The ten rows from "AFieldOfViewText" on are named "A" + settings key + "Text", with the keys of
// ComfortSettings ("HudScale" gives "AHudScaleText"), so renaming a key means renaming its row.
// The array size is written out: more rows than it allows do not compile, while fewer leave empty
// entries at the end of the span that Labels() returns.
constexpr std::array<LabelText, 23> kLabels = {{
    {"MoreSettingsText", "DİĞER AYARLAR", "MORE SETTINGS"},
    {"ComfortTabText", "KONFOR", "COMFORT"},
    {"ControlsTabText", "KONTROLLER", "CONTROLS"},
    {"ComfortBackText", "GERİ", "BACK"},
    {"EditTouchText", "DOKUNMATİK DÜZEN", "TOUCH LAYOUT"},
    {"ResetBindingsText", "VARSAYILANA DÖN", "RESET TO DEFAULTS"},
    {"ActionColumnText", "EYLEM", "ACTION"},
    {"KeyboardColumnText", "KLAVYE / FARE", "KEYBOARD / MOUSE"},
    {"GamepadColumnText", "OYUN KOLU", "GAMEPAD"},
    {"AFieldOfViewText", "GÖRÜŞ ALANI", "FIELD OF VIEW"},
    {"ASprintModeText", "KOŞU", "SPRINT"},
    {"AInvertLookYText", "DİKEY BAKIŞI TERS ÇEVİR", "INVERT LOOK Y"},
    {"AGamepadSensitivityText", "OYUN KOLU HASSASİYETİ", "GAMEPAD SENSITIVITY"},
    {"APadDeadZoneText", "OYUN KOLU ÖLÜ BÖLGESİ", "GAMEPAD DEAD ZONE"},
    {"AStickDeadZoneText", "JOYSTİK ÖLÜ BÖLGESİ", "STICK DEAD ZONE"},
    {"AStickModeText", "HAREKET JOYSTİĞİ", "MOVE STICK"},
    {"AHudScaleText", "ARAYÜZ BOYUTU", "HUD SCALE"},
    {"ATextSizeText", "YAZI BOYUTU", "TEXT SIZE"},
    {"APauseOnFocusLossText", "ARKA PLANDA DURAKLAT", "PAUSE IN BACKGROUND"},
    {"ClashKeepText", "ESKİSİ KALSIN", "KEEP OLD"},
    {"ClashTakeText", "YENİSİ OLSUN", "USE NEW"},
    {"CaptureCancelText", "İPTAL", "CANCEL"},
    {"ControlsHintText", "Değiştirmek için bir tuşa dokunun", "Tap a binding to change it"},
}};

constexpr std::array<LabelText, 3> kTouchEditor = {{
    {"TouchResetText", "DÜZENİ SIFIRLA", "RESET LAYOUT"},
    {"TouchDoneText", "TAMAM", "DONE"},
    {"TouchHintText", "Kontrolleri sürükleyin; köşeden büyütüp küçültün", "Drag a control; drag its corner to resize"},
}};

constexpr std::array<LabelText, 4> kFocusPause = {{
    {"PausedTitleText", "DURAKLATILDI", "PAUSED"},
    {"ResumeTapText", "Devam etmek için dokunun", "Tap to resume"},
    {"PausedSavedText", "OYUN KAYDEDİLDİ", "GAME SAVED"},
    {"PausedNotSavedText", "KAYDEDİLEMEDİ", "NOT SAVED"},
}};

// One row of a searched table. The views point at string literals, so a text found in a table
// stays valid for the whole run.
struct Pair
{
    std::string_view stored;
    std::string_view turkish;
    std::string_view english;
};

// The English column repeats the stored words, so only Turkish reads differently. The match is
// exact, capitals included: "hold" finds no row and is shown as "hold".
constexpr std::array<Pair, 8> kWords = {{
    {"HOLD", "BASILI TUT", "HOLD"},
    {"TOGGLE", "AÇ-KAPA", "TOGGLE"},
    {"ON", "AÇIK", "ON"},
    {"OFF", "KAPALI", "OFF"},
    {"FIXED", "SABİT", "FIXED"},
    {"FLOATING", "SERBEST", "FLOATING"},
    {"KEYBOARD", "KLAVYE", "KEYBOARD"},
    {"GAMEPAD", "OYUN KOLU", "GAMEPAD"},
}};

// Keyed by the names ControlBindings::Actions makes. An axis with keys is listed per direction,
// and once more under its bare name for its stick or mouse, hence the three rows for "Horizontal".
// An action without a row here appears under its internal name in both languages.
constexpr std::array<Pair, 34> kActions = {{
    {"Horizontal Negative", "Sola Git", "Move Left"},
    {"Horizontal Positive", "Sağa Git", "Move Right"},
    {"Vertical Negative", "Geri Git", "Move Back"},
    {"Vertical Positive", "İleri Git", "Move Forward"},
    {"Horizontal", "Yürü (Sağ-Sol)", "Move (Left-Right)"},
    {"Vertical", "Yürü (İleri-Geri)", "Move (Forward-Back)"},
    {"Mouse X", "Bak (Sağ-Sol)", "Look (Left-Right)"},
    {"Mouse Y", "Bak (Yukarı-Aşağı)", "Look (Up-Down)"},
    {"Mouse ScrollWheel", "Eşyalar Arasında Geç", "Cycle Items"},
    {"Scroll", "Listeyi Kaydır", "Scroll Lists"},
    {"Rotate Object Negative", "Nesneyi Sola Çevir", "Turn Object Left"},
    {"Rotate Object Positive", "Nesneyi Sağa Çevir", "Turn Object Right"},
    {"Rotate Object", "Nesneyi Çevir", "Turn Object"},
    {"Attack", "Saldır", "Attack"},
    {"Aim", "Nişan Al", "Aim"},
    {"Interact", "Kullan", "Use"},
    {"Jump", "Zıpla", "Jump"},
    {"WaterUp", "Yukarı Yüz", "Swim Up"},
    {"Run", "Koş", "Run"},
    {"Crouch", "Eğil", "Crouch"},
    {"Inventory", "Envanter", "Inventory"},
    {"Reload", "Şarjör Değiştir", "Reload"},
    {"Pause", "Duraklat", "Pause"},
    {"Place Object", "Nesneyi Yerleştir", "Place Object"},
    {"Select Buildable", "İnşa Menüsü", "Building Menu"},
    {"Hotbar 1", "Kısayol 1", "Hotbar 1"},
    {"Hotbar 2", "Kısayol 2", "Hotbar 2"},
    {"Hotbar 3", "Kısayol 3", "Hotbar 3"},
    {"Hotbar 4", "Kısayol 4", "Hotbar 4"},
    {"Hotbar 5", "Kısayol 5", "Hotbar 5"},
    {"Hotbar 6", "Kısayol 6", "Hotbar 6"},
    {"Hotbar Next", "Sonraki Kısayol", "Next Hotbar Slot"},
    {"Hotbar Previous", "Önceki Kısayol", "Previous Hotbar Slot"},
    {"Lock Pointer", "İmleci Kilitle", "Lock Pointer"},
}};

// Keyboard keys have no rows, so "Left Shift" falls through Lookup and reads the same in both
// languages. Case keeps the devices apart: "a" is the gamepad button, while the keyboard's "A"
// matches nothing and comes back as it is. "Mouse" and "Mouse Wheel" are the names
// ControlBindings::BoundNames gives to axes the mouse drives.
constexpr std::array<Pair, 26> kInputs = {{
    {"Mouse Left", "Fare Sol", "Mouse Left"},
    {"Mouse Right", "Fare Sağ", "Mouse Right"},
    {"Mouse Middle", "Fare Orta", "Mouse Middle"},
    {"a", "A", "A"},
    {"b", "B", "B"},
    {"x", "X", "X"},
    {"y", "Y", "Y"},
    {"back", "Back", "Back"},
    {"guide", "Guide", "Guide"},
    {"start", "Start", "Start"},
    {"leftstick", "Sol Çubuğa Bas", "Left Stick Press"},
    {"rightstick", "Sağ Çubuğa Bas", "Right Stick Press"},
    {"leftshoulder", "LB", "LB"},
    {"rightshoulder", "RB", "RB"},
    {"dpup", "Yön Yukarı", "D-pad Up"},
    {"dpdown", "Yön Aşağı", "D-pad Down"},
    {"dpleft", "Yön Sol", "D-pad Left"},
    {"dpright", "Yön Sağ", "D-pad Right"},
    {"lefttrigger", "LT", "LT"},
    {"righttrigger", "RT", "RT"},
    {"leftx", "Sol Çubuk X", "Left Stick X"},
    {"lefty", "Sol Çubuk Y", "Left Stick Y"},
    {"rightx", "Sağ Çubuk X", "Right Stick X"},
    {"righty", "Sağ Çubuk Y", "Right Stick Y"},
    {"Mouse", "Fare", "Mouse"},
    {"Mouse Wheel", "Fare Tekerleği", "Mouse Wheel"},
}};

// Scans from the top and returns the first exact match. Any language other than Turkish gets the
// English column.
std::string_view Lookup(std::span<const Pair> table, std::string_view stored, Language language)
{
    for (const Pair& pair : table)
        if (pair.stored == stored)
            return language == Language::Turkish ? pair.turkish : pair.english;
    // A word without a row comes back as the caller's own view, so the result may live no longer
    // than the argument. Given a temporary string, it would dangle once the statement ends.
    return stored;
}
} // namespace

std::span<const LabelText> ComfortTexts::Labels() { return kLabels; }
std::span<const LabelText> ComfortTexts::TouchEditor() { return kTouchEditor; }
std::span<const LabelText> ComfortTexts::FocusPause() { return kFocusPause; }

std::string_view ComfortTexts::Word(std::string_view stored, Language language)
{
    return Lookup(kWords, stored, language);
}

std::string_view ComfortTexts::Action(std::string_view action, Language language)
{
    return Lookup(kActions, action, language);
}

std::string_view ComfortTexts::Input(std::string_view name, Language language)
{
    return Lookup(kInputs, name, language);
}

std::string ComfortTexts::WaitingFor(std::string_view action, bool gamepad, Language language)
{
    // Copied into a string because the sentence is built by appending, and the view may still
    // point into the caller's text.
    const std::string name(Action(action, language));
    // "Jump" with `gamepad` false gives "Jump: press a key or mouse button (Esc cancels)" in
    // English. Escape is named for both devices because ControlsPage::Offer accepts it during a
    // gamepad wait too.
    if (language == Language::Turkish)
        return name + ": " + (gamepad ? "oyun kolunda bir düğmeye" : "bir tuşa ya da fare düğmesine") +
               " basın (Esc iptal eder)";
    return name + ": press " + (gamepad ? "a gamepad button" : "a key or mouse button") + " (Esc cancels)";
}

std::string ComfortTexts::Clash(std::string_view input, std::string_view otherAction, Language language)
{
    const std::string other(Action(otherAction, language));
    // From here on `input` is the display name: "leftshoulder" becomes "LB", while a key such as
    // "K" stays as it is.
    input = Input(input, language);
    if (language == Language::Turkish)
        return "'" + std::string(input) + "' zaten " + other + " için atanmış. Hangisi kalsın?";
    return "'" + std::string(input) + "' is already bound to " + other + ". Which one stays?";
}

std::string_view ComfortTexts::KeepOld(Language language)
{
    // The same words stand in the "ClashKeepText" row of kLabels, so a new wording has to go into
    // both places.
    return language == Language::Turkish ? "ESKİSİ KALSIN" : "KEEP OLD";
}

std::string_view ComfortTexts::TakeNew(Language language)
{
    // Matches the "ClashTakeText" row of kLabels and has to change together with it.
    return language == Language::Turkish ? "YENİSİ OLSUN" : "USE NEW";
}

std::string_view ComfortTexts::Unbound(Language language) { return language == Language::Turkish ? "—" : "—"; }

} // namespace vh
