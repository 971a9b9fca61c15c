#pragma once
// The system's own words for an errno value, for the technical reason of an error.

#include <QString>
#include <cstring>

namespace tolvane {

inline QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace tolvane
