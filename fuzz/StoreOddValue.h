#pragma once

#include "FuzzInput.h"
#include "platform/store/KeyValueStore.h"

#include <string>

namespace vh::fuzz
{

// Puts one value of any type the input chooses under `key` (each harness brings the odd values of its own
// reader), or deletes the key.
template <class OddInt, class OddFloat, class OddText>
void StoreOddValue(platform::KeyValueStore& store, const std::string& key, FuzzInput& in, OddInt oddInt,
                   OddFloat oddFloat, OddText oddText)
{
    switch (in.Byte() % 4)
    {
    case 0:
        store.SetInt(key, oddInt(in));
        break;
    case 1:
        store.SetFloat(key, oddFloat(in));
        break;
    case 2:
        store.SetString(key, oddText(in));
        break;
    default:
        store.DeleteKey(key);
        break;
    }
}

} // namespace vh::fuzz
