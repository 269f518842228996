#pragma once

#include <string>

namespace vh
{

// The number a sensitivity row shows: the value times 100 rounded to the nearest whole number (halves to the
// even one), divided by 100, in the shortest form that reads back as the same float ("1.1", "0.5", "10",
// never "1.100000023841858"), with a point whatever the process locale.
std::string SensitivityLabel(float value);
// The shortest text that reads back as exactly this float ("0.10000002"), locale-free.
std::string ShortestFloat(float value);

} // namespace vh
