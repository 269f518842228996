#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace vh
{

class ItemHolder;
struct ItemData;

// Copies of a collection's holders, to try out a change before making it: whether a craft's result still fits
// once its materials are gone, whether a purchase fits. The originals are not touched.
class HolderCopies
{
public:
    explicit HolderCopies(const std::vector<std::shared_ptr<ItemHolder>>& holders);
    ~HolderCopies();
    HolderCopies(const HolderCopies&) = delete;
    HolderCopies& operator=(const HolderCopies&) = delete;

    void Remove(std::string_view name, int amount);
    // How many of `amount` the placement rule would place.
    int Add(const ItemData& data, int amount);

private:
    std::vector<std::unique_ptr<ItemHolder>> m_Holders;
};

} // namespace vh
