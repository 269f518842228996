#pragma once

#include <string>

namespace vh::platform
{

// Renames a damaged store file to "<path>.corrupt-<YYYYMMDD-HHMMSS>" in local time (with "-2", "-3", ... appended
// when that name is taken), taking its -wal and -shm files along. Nothing is deleted. On failure `reason` says
// why; `movedTo` names where the file went whenever the file itself was moved.
bool MoveStoreFileAside(const std::string& path, std::string& movedTo, std::string& reason);

} // namespace vh::platform
