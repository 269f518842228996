/*
 * Saves the placed parts as JSON text in a key-value store and places them again on loading.
 * Writing goes from the manager's live parts through Document to the static Write; reading goes
 * through Parse, which sorts entries into usable parts and unread ones, and then through the
 * manager's Place. Text that could not be used is held in members between Read and the next Write,
 * so loading should come before saving on the same component.
 */
#include "platform/buildkit/BuildStorage.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildPart.h"
#include "platform/store/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vh::platform
{
namespace
{
// Uses the shortest digits that read back as the same float, whatever the locale. Infinity and NaN
// would come out as words JSON does not allow, so callers must filter them first.
void AppendNumber(std::string& out, float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendString(std::string& out, const std::string& text)
{
    out += '"';
    for (const char ch : text)
    {
        // Where char is signed, bytes of UTF-8 text above 0x7F would be negative and be taken for
        // control characters; as unsigned they pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += ch;
        }
        else if (c < 0x20)
        {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        else
            out += ch;
    }
    out += '"';
}

template <std::size_t N>
void AppendNumbers(std::string& out, const float (&values)[N])
{
    out += '[';
    for (std::size_t i = 0; i < N; ++i)
    {
        if (i)
            out += ',';
        AppendNumber(out, values[i]);
    }
    out += ']';
}

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Demands exactly N numbers. On failure `out` may be partly filled, so its values count only when
// true is returned.
template <std::size_t N>
bool ReadNumbers(const nlohmann::json& entry, const char* field, float (&out)[N], std::string& problem)
{
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_array() || it->size() != N)
    {
        problem =
            std::string("field '") + field + "': expected a list of " + engine::NumberText::Whole(int(N)) + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < N; ++i)
    {
        const nlohmann::json& v = (*it)[i];
        // The 1e30 limit keeps the narrowing to float below in range, as a float ends near 3.4e38.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 1e30)
        {
            problem = std::string("field '") + field + "': expected finite numbers";
            return false;
        }
        out[i] = v.get<float>();
    }
    return true;
}
} // namespace

void BuildStorage::Configure(const engine::Config& c)
{
    c.Read("m_Key", m_Key);
    if (m_Key.empty())
        c.Fail("m_Key", "must not be empty");
}

std::string BuildStorage::Write(const std::vector<StoredPart>& parts, const std::vector<std::string>& keptEntries)
{
    std::string out = "{\"version\":";
    out += engine::NumberText::Whole(kVersion);
    out += ",\"parts\":[";
    // Shared by both loops, so the comma is right even when every part is left out and only kept
    // entries follow.
    bool first = true;
    for (const StoredPart& part : parts)
    {
        const engine::Vector3& p = part.Position;
        const engine::Quaternion& q = part.Rotation;
        const engine::Vector3& s = part.Scale;
        // One part thrown out of the world must not make the whole text unreadable.
        if (!Finite(p) || !Finite(s) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
            !std::isfinite(q.w))
        {
            engine::Log::Warning("Building storage: '" + part.Name + "' has no finite pose and is left out");
            continue;
        }
        if (!first)
            out += ',';
        first = false;
        out += "{\"template\":";
        AppendString(out, part.Template);
        out += ",\"name\":";
        AppendString(out, part.Name);
        out += ",\"appearance\":";
        out += engine::NumberText::Whole(part.Appearance);
        out += ",\"state\":";
        out += engine::NumberText::Whole(part.State);
        out += ",\"position\":";
        AppendNumbers(out, {p.x, p.y, p.z});
        out += ",\"rotation\":";
        AppendNumbers(out, {q.x, q.y, q.z, q.w});
        out += ",\"scale\":";
        AppendNumbers(out, {s.x, s.y, s.z});
        out += '}';
    }
    for (const std::string& entry : keptEntries)
    {
        if (!first)
            out += ',';
        first = false;
        // Added without escaping or checks: each kept entry must already be a complete JSON value.
        out += entry;
    }
    out += "]}";
    return out;
}

std::string BuildStorage::Document() const
{
    std::vector<StoredPart> parts;
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        for (BuildPart* part : manager->LiveParts())
        {
            const engine::Transform& t = part->GetTransform();
            parts.push_back({part->m_Name, part->GetGameObject().Name(), part->m_AppearanceIndex, int(part->State()),
                             t.Position(), t.Rotation(), t.LocalScale()});
        }
    return Write(parts, m_UnreadEntries);
}

// Finds the first side key that is free or already holds this same text, so different text saved
// earlier is not overwritten. If '.unread' holds something else, '.unread.2' is tried next.
std::string BuildStorage::UnreadKey(const KeyValueStore& store) const
{
    for (int n = 1;; ++n)
    {
        const std::string key = m_Key + ".unread" + (n == 1 ? std::string() : "." + engine::NumberText::Whole(n));
        if (!store.HasKey(key) || store.GetString(key) == m_Unread)
            return key;
    }
}

bool BuildStorage::Write(KeyValueStore& store)
{
    // Has to happen before the main key is set below, because that replaces the unreadable text in
    // the store.
    if (!m_Unread.empty())
    {
        const std::string key = UnreadKey(store);
        store.SetString(key, m_Unread);
        engine::Log::Warning("Building storage: the text under '" + m_Key + "' that could not be read is kept under '" +
                             key + "'");
        m_Unread.clear();
    }
    std::string text = Document();
    // An unchanged document is not stored again, unless the key has since gone from the store.
    if (text == m_LastWritten && store.HasKey(m_Key))
        return true;
    store.SetString(m_Key, text);
    m_LastWritten = std::move(text);
    return true;
}

// Raises the same event as Read, so listeners waiting for the end of loading need no separate case
// for a new game.
void BuildStorage::FinishWithoutReading()
{
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        manager->Events().RaiseStorageLoadingDone();
}

std::optional<std::string> BuildStorage::Parse(std::string_view text,
                                               const std::function<bool(const std::string&)>& known, Parsed& out)
{
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return "the text does not parse";
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer())
        return "no version";
    // Only higher versions are refused: with kVersion at 1, a text of version 2 stops here and an
    // older number goes on.
    if (version->get<long long>() > kVersion)
        return "version " + version->dump() + " is newer than this game's " + engine::NumberText::Whole(kVersion);
    const auto list = document.find("parts");
    if (list == document.end() || !list->is_array())
        return "no list of parts";
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const nlohmann::json& entry = (*list)[i];
        std::string problem;
        float position[3], rotation[4], scale[3];
        // Gives nullptr for a missing field and for an entry that is no object, so the lookups can
        // run before the entry itself is checked.
        const auto field = [&](const char* name) -> const nlohmann::json* {
            if (!entry.is_object())
                return nullptr;
            const auto it = entry.find(name);
            return it != entry.end() ? &*it : nullptr;
        };
        const nlohmann::json* templ = field("template");
        const nlohmann::json* name = field("name");
        const nlohmann::json* appearance = field("appearance");
        const nlohmann::json* state = field("state");
        // -1 is allowed because it stands for the template's own appearance; the upper bound keeps
        // the later conversion to int in range.
        const auto whole = [](const nlohmann::json* j) {
            return j && j->is_number_integer() && j->get<long long>() >= -1 && j->get<long long>() <= 1000000;
        };
        // The first problem found is the one reported. ReadNumbers sets `problem` itself, so a bad
        // list ends the chain with the entry marked unread.
        if (!entry.is_object())
            problem = "expected an object";
        else if (!templ || !templ->is_string())
            problem = "field 'template': expected text";
        else if (!known(templ->get<std::string>()))
            problem = "field 'template': no part \"" + templ->get<std::string>() + "\"";
        else if (!name || !name->is_string() || name->get<std::string>().empty())
            problem = "field 'name': expected text";
        else if (appearance && !whole(appearance))
            problem = "field 'appearance': expected a whole number";
        else if (state && !whole(state))
            problem = "field 'state': expected a whole number";
        else if (ReadNumbers(entry, "position", position, problem) &&
                 ReadNumbers(entry, "rotation", rotation, problem) && ReadNumbers(entry, "scale", scale, problem))
        {
            // The text holds x, y, z, w while the constructor takes w first, hence index 3 in
            // front.
            engine::Quaternion q(rotation[3], rotation[0], rotation[1], rotation[2]);
            const float length = glm::length(q);
            // A near-zero length cannot be normalised. Others are divided by their length: 0, 0,
            // 0, 2 has length 2 and becomes 0, 0, 0, 1.
            if (!(length > 1e-6f) || !std::isfinite(length))
                problem = "field 'rotation': not a rotation";
            else
                out.Parts.push_back({templ->get<std::string>(), name->get<std::string>(),
                                     appearance ? appearance->get<int>() : -1, state ? state->get<int>() : 4,
                                     engine::Vector3(position[0], position[1], position[2]), q / length,
                                     engine::Vector3(scale[0], scale[1], scale[2])});
        }
        // A bad entry does not stop the rest. Its dump is compact JSON that Write can put straight
        // back into the list.
        if (!problem.empty())
            out.Entries.push_back({int(i), problem, entry.dump()});
    }
    return std::nullopt;
}

int BuildStorage::Read(const KeyValueStore& store)
{
    BuildManager* manager = BuildManager::Instance(GetScene());
    if (!manager)
    {
        engine::Log::Warning("Building storage: the scene has no build manager; nothing is restored");
        return 0;
    }
    int restored = 0;
    const std::string text = store.HasKey(m_Key) ? store.GetString(m_Key) : std::string();
    Parsed parsed;
    // A missing key and an empty text both count as nothing stored: no error, no parts.
    const std::optional<std::string> failed =
        text.empty() ? std::nullopt
                     : Parse(
                           text, [manager](const std::string& name) { return manager->IndexOf(name) >= 0; }, parsed);
    if (failed)
    {
        engine::Log::Error("Building storage '" + m_Key + "': " + *failed +
                           "; no part is restored and the text is kept");
        // Held until the next Write moves it to a side key.
        m_Unread = text;
    }
    else if (!text.empty())
    {
        // Place raises the placed event for these parts too; the flag lets listeners tell
        // restoring from building, so it must be cleared right after the loop.
        manager->SetRestoring(true);
        for (const StoredPart& part : parsed.Parts)
            if (manager->Place(part.Template, part.Position, part.Rotation, part.Scale, nullptr, part.Name,
                               part.Appearance))
                ++restored;
            else
                parsed.Entries.push_back({-1, "the part '" + part.Name + "' could not be made", ""});
        manager->SetRestoring(false);
        for (const Parsed::Unread& entry : parsed.Entries)
        {
            engine::Log::Error("Building storage '" + m_Key + "', part " + engine::NumberText::Whole(entry.Index) +
                               ": " + entry.Problem + "; it is kept as it was");
            if (!entry.Text.empty())
                m_UnreadEntries.push_back(entry.Text);
        }
        // Lets the next Write leave the store alone if the restored scene yields the same text.
        m_LastWritten = text;
    }
    // Reached after a failed parse or an empty store as well, so listeners are not left waiting.
    manager->Events().RaiseStorageLoadingDone();
    return restored;
}

} // namespace vh::platform
