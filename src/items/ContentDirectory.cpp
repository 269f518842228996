/*
 * Resolves the content folder anew on each call and builds paths under it.
 */
#include "items/ContentDirectory.h"

#include <cstdlib>

namespace vh
{

std::string ContentDirectory()
{
    if (const char* fromEnvironment = std::getenv("VH_CONTENT_DIR"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return VH_SOURCE_CONTENT_DIR;
}

std::string ContentPath(std::string_view relative)
{
    std::string path = ContentDirectory();
    // "data" and "data/" both lead to "data/items.json".
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += relative;
    return path;
}

} // namespace vh
