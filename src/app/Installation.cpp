/*
 * Reads the installation's own settings from one ini section into an Installation value. Load
 * opens the file, views it through the key table and copies each key to its field. Two values
 * change on the way: the public key's path is resolved and the exempt document is reduced to
 * digits.
 */
#include "app/Installation.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/text/Strings.h"

namespace qk::app {

namespace {

// Instalacao.ini, section INSTALACAO: every key a text, empty when missing.
constexpr SettingRow kInstallationFile[] = {
    {"SENHA_BD_PADRAO", SettingType::Text},
    {"ENDERECO_ATUALIZACAO", SettingType::Text},
    {"CHAVE_PUBLICA_ATUALIZACAO", SettingType::Text},
    {"ENDERECO_TABELA_IBPT", SettingType::Text},
    {"ENDERECO_PEDIDOS_ONLINE", SettingType::Text},
    {"PAGINA_LEI_12741", SettingType::Text},
    {"PAGINA_IBPT", SettingType::Text},
    {"PAGINA_RECEITA_CNPJ", SettingType::Text},
    {"PAGINA_SEFAZ_RS_CONTRIBUINTE", SettingType::Text},
    {"PAGINA_FABRICANTE", SettingType::Text},
    {"PAGINA_AJUDA", SettingType::Text},
    {"DOCUMENTO_ISENTO", SettingType::Text},
};

}  // namespace

Installation Installation::Load(const std::filesystem::path& programFolder) {
    const qk::IniFile file(programFolder / "Instalacao.ini");
    const Settings ini(file, "INSTALACAO", kInstallationFile);
    Installation i;
    i.DefaultDatabasePassword = ini.Text("SENHA_BD_PADRAO");
    i.UpdateAddress = ini.Text("ENDERECO_ATUALIZACAO");
    std::filesystem::path key = ini.Text("CHAVE_PUBLICA_ATUALIZACAO");
    // With the program in /opt/app, chave.pem becomes /opt/app/chave.pem, whatever the current
    // directory. An empty setting stays empty, since joining it would give the folder itself and
    // hide that no key was set.
    if (!key.empty() && key.is_relative()) key = programFolder / key;
    i.UpdatePublicKey = key;
    i.IbptAddress = ini.Text("ENDERECO_TABELA_IBPT");
    i.OnlineOrderAddress = ini.Text("ENDERECO_PEDIDOS_ONLINE");
    i.Law12741Page = ini.Text("PAGINA_LEI_12741");
    i.IbptPage = ini.Text("PAGINA_IBPT");
    i.CnpjStatusPage = ini.Text("PAGINA_RECEITA_CNPJ");
    i.RsTaxpayerPage = ini.Text("PAGINA_SEFAZ_RS_CONTRIBUINTE");
    i.MakerPage = ini.Text("PAGINA_FABRICANTE");
    i.HelpPage = ini.Text("PAGINA_AJUDA");
    // A document written as 12.345.678/0001-95 is kept as 12345678000195, so the file may hold it
    // with or without punctuation.
    i.ExemptDocument = qk::OnlyDigits(ini.Text("DOCUMENTO_ISENTO"));
    return i;
}

}  // namespace qk::app
