#include "Crypto/Declassify.h"

namespace ecc {

CtimeHooks ctimeHooks;

} // namespace ecc
