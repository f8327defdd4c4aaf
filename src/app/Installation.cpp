#include "app/Installation.h"

#include "platform/ini/IniFile.h"

namespace qk::app {

Installation Installation::Load(const std::filesystem::path& programFolder) {
    qk::IniFile ini(programFolder / "Instalacao.ini");
    Installation i;
    i.DefaultDatabasePassword = ini.ReadString("INSTALACAO", "SENHA_BD_PADRAO", "");
    i.UpdateAddress = ini.ReadString("INSTALACAO", "ENDERECO_ATUALIZACAO", "");
    std::filesystem::path key = ini.ReadString("INSTALACAO", "CHAVE_PUBLICA_ATUALIZACAO", "");
    if (!key.empty() && key.is_relative()) key = programFolder / key;
    i.UpdatePublicKey = key;
    return i;
}

}  // namespace qk::app
