#include "engine/core/Log.h"

int main()
{
    vh::engine::Log::Info("vornhal");
    return 0;
}
