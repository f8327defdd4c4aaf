#pragma once
#include <filesystem>
#include <string>

namespace qk::app {

// Values the installation sets rather than the program: they live in
// "Instalacao.ini" beside the executable, section INSTALACAO.
struct Installation {
    std::string DefaultDatabasePassword;  // SENHA_BD_PADRAO
    // Base address (HTTPS) of the version text and the update archive.
    std::string UpdateAddress;  // ENDERECO_ATUALIZACAO
    // PEM public key that signs the updates; a relative path is taken from
    // the program folder.
    std::filesystem::path UpdatePublicKey;  // CHAVE_PUBLICA_ATUALIZACAO
    // Scheme and host (HTTPS) of the approximate-tax table service.
    std::string IbptAddress;  // ENDERECO_TABELA_IBPT
    // Base address (HTTPS) of the online-order service.
    std::string OnlineOrderAddress;  // ENDERECO_PEDIDOS_ONLINE
    // Pages the approximate-tax hint offers to open.
    std::string Law12741Page;  // PAGINA_LEI_12741
    std::string IbptPage;      // PAGINA_IBPT
    // Registry pages of the person form.
    std::string CnpjStatusPage;   // PAGINA_RECEITA_CNPJ
    std::string RsTaxpayerPage;   // PAGINA_SEFAZ_RS_CONTRIBUINTE
    // The maker's web page ("Sobre o Sistema", the wizard's welcome link).
    std::string MakerPage;  // PAGINA_FABRICANTE
    // the online help's address, to which a topic is appended
    std::string HelpPage;  // PAGINA_AJUDA
    // Digits of the one company document whose certificates skip the wizard's
    // document checks; empty: none.
    std::string ExemptDocument;  // DOCUMENTO_ISENTO

    static Installation Load(const std::filesystem::path& programFolder);
};

}  // namespace qk::app
