#pragma once

namespace vh
{

// A component whose keys are written only when the application quits (the look rotation). The quit's save
// calls SaveAtQuit inside its one commit, so the keys reach the store whichever component hears the quit
// first; the stores close after the quit without another flush.
class IQuitSaveable
{
public:
    virtual ~IQuitSaveable() = default;
    virtual void SaveAtQuit() = 0;

protected:
    IQuitSaveable() = default;
    IQuitSaveable(const IQuitSaveable&) = default;
    IQuitSaveable& operator=(const IQuitSaveable&) = default;
};

} // namespace vh
