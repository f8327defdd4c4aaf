#include "sped/efd/BlocoC.h"

namespace qk::sped::efd {

void TBloco_C::WriteRegistroC300() {}
void TBloco_C::WriteRegistroC350() {}
void TBloco_C::WriteRegistroC400() {}
void TBloco_C::WriteRegistroC495() {}
void TBloco_C::WriteRegistroC500() {}
void TBloco_C::WriteRegistroC600() {}
void TBloco_C::WriteRegistroC700() {}
void TBloco_C::WriteRegistroC800() {}
void TBloco_C::WriteRegistroC860() {}

}  // namespace qk::sped::efd
