#pragma once

namespace vh::engine
{

// AudioSource and AudioListener, by the names content uses.
void RegisterAudioComponents();

} // namespace vh::engine
