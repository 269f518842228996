#pragma once

#include <memory>
#include <vector>

namespace vh
{

class ItemHolder;

// A container that can be a death bag: the inventory makes it from its template and hands it the holders it
// filled from the last save, without knowing the container's class (which sits higher, with the world).
class IDeathBag
{
public:
    virtual ~IDeathBag() = default;
    // How many holders the bag takes.
    virtual int DeathBagCapacity() const = 0;
    // Its slots become these holders, in slot order.
    virtual void FillDeathBag(std::vector<std::shared_ptr<ItemHolder>> holders) = 0;

protected:
    IDeathBag() = default;
    IDeathBag(const IDeathBag&) = default;
    IDeathBag& operator=(const IDeathBag&) = default;
};

} // namespace vh
