/*
 * Turns a bad index or position into a std::out_of_range exception.
 */
#include "platform/win/Collections.h"

#include <stdexcept>

namespace platform {

void ThrowCollectionIndexError() { throw std::out_of_range("collection index or position out of range"); }

}  // namespace platform
