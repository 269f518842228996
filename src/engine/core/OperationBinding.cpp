/*
 * Turns bindings written in content into calls on live components. ReadList parses a list, checks
 * each operation against OperationRegistry at once and defers the search for the target, which
 * fills m_Resolved. Invoke later makes the call on that component. Mistakes in content are
 * reported through the config and its context, while a target lost at run time gives a logged
 * warning.
 */
#include "engine/core/OperationBinding.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"

namespace vh::engine
{

std::string OperationBinding::Describe() const
{
    std::string text = m_Target + " " + m_Component + "." + m_Operation;
    if (m_Argument)
        text += "(" + std::to_string(*m_Argument) + ")";
    return text;
}

bool OperationBinding::Invoke() const
{
    // Null both after the component was destroyed and when the target was never resolved.
    Component* component = m_Resolved.Get();
    const OperationRegistry::Operation* operation = OperationRegistry::Instance().Find(m_Component, m_Operation);
    if (!component || !operation)
    {
        Log::Warning("The binding " + Describe() + " finds nothing to call any more");
        return false;
    }
    // Operations without a number are still handed an int; the registry's wrappers ignore the 0.
    operation->call(*component, m_Argument.value_or(0));
    return true;
}

void OperationBinding::ReadList(const Config& config, std::string_view field, std::vector<OperationBinding>& out)
{
    const nlohmann::json* list = config.Raw(field);
    if (!list)
        return;
    if (!list->is_array())
    {
        config.Fail(field, "expected a list of {\"m_Target\", \"m_Component\", \"m_Operation\"} bindings");
        return;
    }
    // Sized once, before the loop: the deferred lambdas hold references to these elements, and a
    // reallocation would leave them dangling. A rejected entry keeps its slot, unresolved, so
    // Invoke on it returns false.
    out.assign(list->size(), OperationBinding());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const std::string label = std::string(field) + "[" + std::to_string(i) + "]";
        const Config entry = config.Element((*list)[i], label);
        OperationBinding& binding = out[i];
        int argument = 0;
        if (!(*list)[i].is_object())
        {
            config.Fail(field, label + " is not an object");
            continue;
        }
        entry.Read("m_Target", binding.m_Target);
        entry.Read("m_Component", binding.m_Component);
        entry.Read("m_Operation", binding.m_Operation);
        if (entry.Read("m_Argument", argument))
            binding.m_Argument = argument;
        for (const std::string& unread : entry.UnreadFields())
            config.Fail(field, label + " has no field '" + unread + "'");
        if (binding.m_Target.empty() || binding.m_Component.empty() || binding.m_Operation.empty())
        {
            config.Fail(field, label + " needs \"m_Target\", \"m_Component\" and \"m_Operation\"");
            continue;
        }
        const OperationRegistry::Operation* operation =
            OperationRegistry::Instance().Find(binding.m_Component, binding.m_Operation);
        if (!operation)
        {
            config.Fail(field, label + ": " + binding.m_Component + " has no operation '" + binding.m_Operation + "'");
            continue;
        }
        // Neither mismatch skips the entry, so its target is still looked up and a wrong target is
        // reported too.
        if (operation->takesNumber && !binding.m_Argument)
            config.Fail(field, label + ": " + binding.m_Component + "." + binding.m_Operation +
                                   " needs \"m_Argument\" (a whole number)");
        else if (!operation->takesNumber && binding.m_Argument)
            config.Fail(field, label + ": " + binding.m_Component + "." + binding.m_Operation + " takes no argument");

        ConfigContext& context = config.Context();
        const std::string where = config.Where() + ", field '" + std::string(field) + "': " + label;
        Ref<GameObject> scope(context.CurrentScope());
        // May run after ReadList has returned, so the text and the scope are captured by value,
        // the scope as a weak handle that yields null once its object is destroyed. The context
        // and the vector behind `binding` must still exist by then.
        context.Defer([&context, &binding, where, scope] {
            GameObject* target = context.ResolveObject(binding.m_Target, scope.Get());
            if (!target)
                context.AddError(where + ": no object '" + binding.m_Target + "'");
            else if (Component* component = OperationRegistry::FindComponent(*target, binding.m_Component))
                binding.m_Resolved = Ref<Component>(component);
            else
                context.AddError(where + ": object '" + binding.m_Target + "' has no " + binding.m_Component);
        });
    }
}

} // namespace vh::engine
