#pragma once
// The mail account as its settings form saves it, pointed at a local SMTP
// server that wants the login "loja" / "segredo".
#include <cstdint>
#include <string>

#include "app/Funcoes.h"
#include "platform/ini/IniFile.h"

namespace qk::test {

inline void WriteMailAccount(IniFile& ini, std::uint16_t port) {
    const std::string s = "ConfigEmail";
    ini.WriteString(s, "edEmailNome", "Loja Exemplo");
    ini.WriteString(s, "edEmailEndereco", "loja@exemplo.com.br");
    ini.WriteString(s, "edEmailUsuario", "loja");
    Funcoes::WriteScrambledIni(ini, s, "edEmailSenha", "segredo");
    ini.WriteString(s, "edEmailHost", "127.0.0.1");
    ini.WriteInteger(s, "edEmailPorta", port);
}

}  // namespace qk::test
