#include "app/Installation.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Strings.h"

namespace qk::app {

Installation Installation::Load(const std::filesystem::path& programFolder) {
    qk::IniFile ini(programFolder / "Instalacao.ini");
    Installation i;
    i.DefaultDatabasePassword = ini.ReadString("INSTALACAO", "SENHA_BD_PADRAO", "");
    i.UpdateAddress = ini.ReadString("INSTALACAO", "ENDERECO_ATUALIZACAO", "");
    std::filesystem::path key = ini.ReadString("INSTALACAO", "CHAVE_PUBLICA_ATUALIZACAO", "");
    if (!key.empty() && key.is_relative()) key = programFolder / key;
    i.UpdatePublicKey = key;
    i.IbptAddress = ini.ReadString("INSTALACAO", "ENDERECO_TABELA_IBPT", "");
    i.OnlineOrderAddress = ini.ReadString("INSTALACAO", "ENDERECO_PEDIDOS_ONLINE", "");
    i.Law12741Page = ini.ReadString("INSTALACAO", "PAGINA_LEI_12741", "");
    i.IbptPage = ini.ReadString("INSTALACAO", "PAGINA_IBPT", "");
    i.CnpjStatusPage = ini.ReadString("INSTALACAO", "PAGINA_RECEITA_CNPJ", "");
    i.RsTaxpayerPage = ini.ReadString("INSTALACAO", "PAGINA_SEFAZ_RS_CONTRIBUINTE", "");
    i.MakerPage = ini.ReadString("INSTALACAO", "PAGINA_FABRICANTE", "");
    i.HelpPage = ini.ReadString("INSTALACAO", "PAGINA_AJUDA", "");
    i.ExemptDocument = qk::OnlyDigits(ini.ReadString("INSTALACAO", "DOCUMENTO_ISENTO", ""));
    return i;
}

}  // namespace qk::app
