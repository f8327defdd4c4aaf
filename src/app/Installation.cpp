#include "app/Installation.h"

#include "platform/ini/IniFile.h"

namespace qk::app {

Installation Installation::Load(const std::filesystem::path& programFolder) {
    qk::IniFile ini(programFolder / "Instalacao.ini");
    Installation i;
    i.DefaultDatabasePassword = ini.ReadString("INSTALACAO", "SENHA_BD_PADRAO", "");
    return i;
}

}  // namespace qk::app
