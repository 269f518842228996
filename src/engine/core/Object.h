#pragma once

#include <memory>

namespace vh::engine
{

// Shared by an object and every weak handle to it; `alive` turns false when the object is destroyed.
struct LifeToken
{
    bool alive = true;
};

// Base of everything a weak handle can point to (game objects and components).
class Object
{
public:
    Object() = default;
    // A copy is a new object with a life of its own.
    Object(const Object&) : m_Life(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { m_Life->alive = false; }

    bool IsAlive() const { return m_Life->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return m_Life; }

protected:
    void MarkDestroyed() { m_Life->alive = false; }

private:
    std::shared_ptr<LifeToken> m_Life = std::make_shared<LifeToken>();
};

// A weak handle: tests false, and yields nullptr, once its target has been destroyed (at the end of the frame
// in which Destroy was called), even if the memory has been reused.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_Target(target), m_Life(target ? target->Life() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : m_Target(other.Get()), m_Life(other.Get() ? other.Get()->Life() : nullptr)
    {
    }

    T* Get() const { return m_Life && m_Life->alive ? m_Target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset()
    {
        m_Target = nullptr;
        m_Life.reset();
    }

    // Two handles are equal when they point at the same live object, or are both empty or dead.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* m_Target = nullptr;
    std::shared_ptr<LifeToken> m_Life;
};

} // namespace vh::engine
