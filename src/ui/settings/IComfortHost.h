#pragma once

namespace vh
{

class ComfortPages;

// A menu controller that owns the comfort pages; the console finds it in the active scene to keep the rows'
// labels in step with what it sets.
class IComfortHost
{
public:
    virtual ~IComfortHost() = default;
    virtual ComfortPages& Comfort() = 0;
};

} // namespace vh
