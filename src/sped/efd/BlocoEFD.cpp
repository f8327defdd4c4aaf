/*
 * Takes the layout version and profile from register 0000; with no block 0 linked, the base's
 * values stand.
 */
#include "sped/efd/BlocoEFD.h"

#include "sped/efd/Bloco0.h"

namespace qk::sped::efd {

LineContext TBlocoEFD::LineGates() const {
    LineContext c = TBlocoSPED::LineGates();
    if (const TRegistro0000* r = Bloco_0 != nullptr ? &Bloco_0->Registro0000 : nullptr) {
        c.version = static_cast<int>(r->COD_VER);
        c.profileD = r->IND_PERFIL == TQkIndPerfil::D;
    }
    return c;
}

}  // namespace qk::sped::efd
