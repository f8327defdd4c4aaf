#pragma once
#include <string>

#include "platform/text/Strings.h"

namespace Funcoes {

// A row's stamp as the database keeps it ("2026-12-17 02:36": DATA_CADASTRO,
// ULTIMA_EDICAO) as a shop reads it ("17/12/2026 02:36"); any other text as it is.
inline std::string StampText(const std::string& stamp) {
    const bool shaped = stamp.size() >= 10 && stamp[4] == '-' && stamp[7] == '-' && qk::IsDigits(stamp.substr(0, 4)) &&
                        qk::IsDigits(stamp.substr(5, 2)) && qk::IsDigits(stamp.substr(8, 2));
    if (!shaped) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4) + stamp.substr(10);
}

}  // namespace Funcoes
