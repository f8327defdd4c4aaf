#pragma once
// The keys of the settings files beside the program (one section each, named
// as the file), bound by their settings forms and read by the modules that
// use them: the fiscal module before each fiscal action, the orders before
// each print.

#include <string>
#include <string_view>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "platform/ini/Settings.h"
#include "platform/text/Strings.h"

namespace qk::app {

inline constexpr const char* kDatabaseFileName = "BANCODEDADOS.FDB";

// CONEXAO.ini: where the database is. Without a password the installation's
// one is used.
inline constexpr SettingRow kConnectionFile[] = {
    {"BASE", SettingType::Path, 0, kDatabaseFileName},
    {"HOST", SettingType::Text},
    {"USER", SettingType::Text, 0, "SYSDBA"},
    {"PASW", SettingType::Secret},
    {"ESPERA_BLOQUEIO", SettingType::Integer, TDM::kDefaultLockTimeout},
};

// "ConfigCD_" + the company's document: its certificate and NFC-e security code.
// The document comes from the database: one that would not make a plain file
// name beside the program is refused.
inline std::string CertificateSettingsName(const std::string& document) {
    return qk::RequirePlainFileName("ConfigCD_" + document, "PESSOA.DOCUMENTO");
}
inline constexpr SettingRow kCertificateFile[] = {
    {"edtNumeroSerie", SettingType::Text},
    {"edtArquivoPFX", SettingType::Text},
    {"edtSenha", SettingType::Secret},
    {"chkVerificarValidadeCertificado", SettingType::Bool, 1},
    // kept scrambled by its form; a file holding it in plain text still reads
    {"edtToken", SettingType::Secret},
    {"edtIdToken", SettingType::Text},
};

// ConfigWS: the exchanges with the authorities. A file without "cbUF" sends
// to the company's own state.
inline constexpr SettingRow kWebServiceFile[] = {
    {"rgTipoAmb", SettingType::Integer, 1},
    {"cbUF", SettingType::Text},
    {"cbxAjustarAut", SettingType::Bool, 0},
    {"cbxValidarDigest", SettingType::Bool, 0},
    {"cbxRetirarAcentos", SettingType::Bool, 1},
    {"edtTimeoutWebServices", SettingType::Integer, 20},
    {"cbxAtualizarXMLCancelado", SettingType::Bool, 1},
    {"edtAguardar", SettingType::Integer, 0},
    {"edtTentativas", SettingType::Integer, 5},
    {"edtIntervalo", SettingType::Integer, 0},
    {"cbxCamposFatObrigatorio", SettingType::Bool, 1},
    {"RadioGroupBIBLIOTECA", SettingType::Integer, 0},
    {"RadioGroupFUSOHORARIO", SettingType::Integer, 0},
    {"edTimeZoneStr", SettingType::Text, 0, "-03:00"},
    {"cbSSLType", SettingType::Integer, 5},  // TLS 1.2
    // written by the first-start wizard for the document component's own reading
    {"cbVersaoWSNFe", SettingType::Text, 0, "4.00"},
    {"cbVersaoWSNFCe", SettingType::Text, 0, "4.00"},
    {"cbVersaoQRCode", SettingType::Text, 0, "2"},
    {"cbxTimeZoneMode", SettingType::Integer, 0},
};

// ConfigPath: the folders of the fiscal files, by default beside the program.
inline constexpr SettingRow kFolderFile[] = {
    {"edtPathXMLDown", SettingType::Path, 0, "ArqsXMLDown"},
    {"edtPathDFe", SettingType::Path, 0, "ArqsXMLAutorizados"},
    {"edtPathEvento", SettingType::Path, 0, "ArqsXMLEvento"},
    {"edtPathInu", SettingType::Path, 0, "ArqsXMLInut"},
    {"edtPathXML", SettingType::Path, 0, "ArqsXMLoriginal"},
    {"edtPathSchemasNFe", SettingType::Path},
    {"edtPathSchemasMDFe", SettingType::Path},
    {"edtPathSchemasCTe", SettingType::Path},
    {"edtPathPDF", SettingType::Path, 0, "ArqsPDF"},
    {"edtPathLogs", SettingType::Path, 0, "LogsXML"},
    {"cbxSalvarArquivos", SettingType::Bool, 1},
    {"cbxPastaMensal", SettingType::Bool, 1},
    {"cbxAdicionaLiteral", SettingType::Bool, 0},
    {"cbxEmissaoPathNFe", SettingType::Bool, 1},
    {"cbxSalvaPathEvento", SettingType::Bool, 1},
    {"cbxSepararPorCNPJ", SettingType::Bool, 0},
    {"cbxSepararPorModelo", SettingType::Bool, 0},
    {"cbxSalvarDFesProcessados", SettingType::Bool, 0},
    {"cbxSalvarGeral", SettingType::Bool, 1},
};

// ConfigEmail: the account the documents are mailed from.
inline constexpr SettingRow kEmailFile[] = {
    {"edEmailNome", SettingType::Text},
    {"edEmailEndereco", SettingType::Text},
    {"edEmailUsuario", SettingType::Text},
    {"edEmailSenha", SettingType::Secret},
    {"edEmailHost", SettingType::Text},
    {"edEmailPorta", SettingType::Integer, 0},
    {"cbEmailSsl", SettingType::Bool, 0},
    {"cbEmailTls", SettingType::Bool, 0},
    // the list's position; an older file holds the charset's name
    {"cbEmailCodificacao", SettingType::Text},
    {"cbEmailConfirmation", SettingType::Bool, 0},
    {"cbEmailThread", SettingType::Bool, 0},
    {"cbEmailCopiaRemetente", SettingType::Bool, 0},
    {"mResp", SettingType::Text},  // the last test's log, kept by the form
};

// ConfigDA: how orders, quotes and pre-sales print.
inline constexpr SettingRow kOrderPrintFile[] = {
    {"RadioGroupPEDIDO", SettingType::Integer, 0},
    {"EditPEDIDOIMPRESSORA", SettingType::Text},
    {"SpinEditPEDIDOLINHASFIM", SettingType::Integer, 0},
    {"SpinEditPEDIDOCOPIAS", SettingType::Integer, 1},
    {"RadioGroupPEDIDOCORTE", SettingType::Integer, 0},
    {"CheckBoxPEDIDOITEMACRESCIMO", SettingType::Bool, 0},
    {"edtLogoTipo", SettingType::Text},
    {"CheckBoxIMPRIMEAUTOMATICO", SettingType::Bool, 1},
    {"CheckBoxITEMFOTO", SettingType::Bool, 0},
};

// The value of a secret row, unscrambled.
inline std::string ReadSecret(const Settings& file, std::string_view key) {
    const SettingRow& row = file.Row(key, SettingType::Secret);
    return Funcoes::ReadScrambledIni(file.Reader(), file.Section(), row.key, row.text);
}

// A secret row written scrambled, as ReadSecret reads it back.
inline void WriteSecret(SettingsWriter& file, std::string_view key, const std::string& value) {
    file.Secret(key, Funcoes::ScrambledIniText(value));
}

}  // namespace qk::app
