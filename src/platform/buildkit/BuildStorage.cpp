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

std::string BuildStorage::Document() const
{
    std::string out = "{\"version\":";
    out += engine::NumberText::Whole(kVersion);
    out += ",\"parts\":[";
    bool first = true;
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        for (BuildPart* part : manager->LiveParts())
        {
            const engine::Transform& t = part->GetTransform();
            const engine::Vector3 p = t.Position();
            const engine::Quaternion q = t.Rotation();
            const engine::Vector3 s = t.LocalScale();
            // One part thrown out of the world must not make the whole text unreadable.
            if (!Finite(p) || !Finite(s) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
                !std::isfinite(q.w))
            {
                engine::Log::Warning("Building storage: '" + part->GetGameObject().Name() +
                                     "' has no finite pose and is left out");
                continue;
            }
            if (!first)
                out += ',';
            first = false;
            out += "{\"template\":";
            AppendString(out, part->m_Name);
            out += ",\"name\":";
            AppendString(out, part->GetGameObject().Name());
            out += ",\"appearance\":";
            out += engine::NumberText::Whole(part->m_AppearanceIndex);
            out += ",\"state\":";
            out += engine::NumberText::Whole(int(part->State()));
            out += ",\"position\":";
            AppendNumbers(out, {p.x, p.y, p.z});
            out += ",\"rotation\":";
            AppendNumbers(out, {q.x, q.y, q.z, q.w});
            out += ",\"scale\":";
            AppendNumbers(out, {s.x, s.y, s.z});
            out += '}';
        }
    for (const std::string& entry : m_UnreadEntries)
    {
        if (!first)
            out += ',';
        first = false;
        out += entry;
    }
    out += "]}";
    return out;
}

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
    if (!m_Unread.empty())
    {
        const std::string key = UnreadKey(store);
        store.SetString(key, m_Unread);
        engine::Log::Warning("Building storage: the text under '" + m_Key + "' that could not be read is kept under '" +
                             key + "'");
        m_Unread.clear();
    }
    std::string text = Document();
    if (text == m_LastWritten && store.HasKey(m_Key))
        return true;
    store.SetString(m_Key, text);
    m_LastWritten = std::move(text);
    return true;
}

void BuildStorage::FinishWithoutReading()
{
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        manager->Events().RaiseStorageLoadingDone();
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
    const nlohmann::json document = text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    const auto fail = [&](const std::string& why) {
        engine::Log::Error("Building storage '" + m_Key + "': " + why + "; no part is restored and the text is kept");
        m_Unread = text;
    };
    if (text.empty())
    {
    }
    else if (document.is_discarded() || !document.is_object())
        fail("the text does not parse");
    else if (!document.contains("version") || !document["version"].is_number_integer())
        fail("no version");
    else if (document["version"].get<long long>() > kVersion)
        fail("version " + document["version"].dump() + " is newer than this game's " +
             engine::NumberText::Whole(kVersion));
    else if (!document.contains("parts") || !document["parts"].is_array())
        fail("no list of parts");
    else
    {
        manager->SetRestoring(true);
        const nlohmann::json& parts = document["parts"];
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            const nlohmann::json& entry = parts[i];
            std::string problem;
            float position[3], rotation[4], scale[3];
            const auto text_of = [&](const char* field) -> const nlohmann::json* {
                const auto it = entry.is_object() ? entry.find(field) : entry.end();
                return entry.is_object() && it != entry.end() ? &*it : nullptr;
            };
            const nlohmann::json* templ = text_of("template");
            const nlohmann::json* name = text_of("name");
            const nlohmann::json* appearance = text_of("appearance");
            if (!entry.is_object())
                problem = "expected an object";
            else if (!templ || !templ->is_string())
                problem = "field 'template': expected text";
            else if (manager->IndexOf(templ->get<std::string>()) < 0)
                problem = "field 'template': no part \"" + templ->get<std::string>() + "\"";
            else if (!name || !name->is_string() || name->get<std::string>().empty())
                problem = "field 'name': expected text";
            else if (appearance && !appearance->is_number_integer())
                problem = "field 'appearance': expected a whole number";
            else if (ReadNumbers(entry, "position", position, problem) &&
                     ReadNumbers(entry, "rotation", rotation, problem) && ReadNumbers(entry, "scale", scale, problem))
                problem.clear();
            if (problem.empty())
            {
                engine::Quaternion q(rotation[3], rotation[0], rotation[1], rotation[2]);
                if (glm::length(q) < 1e-6f)
                    problem = "field 'rotation': not a rotation";
                else
                {
                    q = glm::normalize(q);
                    const int look = appearance ? appearance->get<int>() : -1;
                    if (manager->Place(templ->get<std::string>(), {position[0], position[1], position[2]}, q,
                                       {scale[0], scale[1], scale[2]}, nullptr, name->get<std::string>(), look))
                        ++restored;
                    else
                        problem = "the part could not be made";
                }
            }
            if (!problem.empty())
            {
                engine::Log::Error("Building storage '" + m_Key + "', part " + engine::NumberText::Whole(int(i)) +
                                   ": " + problem + "; it is kept as it was");
                m_UnreadEntries.push_back(entry.dump());
            }
        }
        manager->SetRestoring(false);
        m_LastWritten = text;
    }
    manager->Events().RaiseStorageLoadingDone();
    return restored;
}

} // namespace vh::platform
