/*
 * Keeps each note in two forms, the NFe object and its XML text, and moves data between them.
 * Generation runs the writer over NFe and stores the text; loading stores the text and runs the
 * reader to fill NFe. Signing generates first, signs that text and copies the signature back into
 * NFe. Printing works from NFe, whereas saving and mailing use the stored text, so a change to NFe
 * reaches a file only after another generation. The collection splits a text into documents and
 * owns the resulting notes.
 */
#include "dfe/nfecomponent/NotasFiscais.h"

#include <filesystem>

#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Encoding.h"
#include "platform/text/Strings.h"

namespace qk {

namespace fs = std::filesystem;

// --- one note ------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& collection)
    : component_(collection.Component()),
      configuracoes_(component_.Configuracoes()),
      writer_(NFe),
      reader_(NFe) {
    // These presets are taken once, at construction. A later change of model, version or
    // environment in the settings does not reach a note that already exists.
    const TGeralConfNFe& geral = configuracoes_.Geral();
    NFe.Ide.modelo = geral.ModeloDFCodigo();
    NFe.infNFe.Versao = pcnConversaoNFe::VersaoDFToDbl(geral.VersaoDF);
    NFe.Ide.tpNF = tpNF1;
    NFe.Ide.indPag = indPag0;
    NFe.Ide.verProc = "QkNFe";
    NFe.Ide.tpAmb = configuracoes_.WebServices().Ambiente;
    NFe.Ide.tpEmis = geral.FormaEmissao;
    // Without a linked printer tpImp keeps the default of TNFe.
    if (TQkNFePrinter* printer = component_.DANFE()) NFe.Ide.tpImp = printer->TipoDANFE();
    NFe.Emit.EnderEmit.xPais = "BRASIL";
    NFe.Emit.EnderEmit.cPais = 1058;
    NFe.Emit.EnderEmit.nro = "SEM NUMERO";
    NFe.Dest.EnderDest.xPais = "BRASIL";
    NFe.Dest.EnderDest.cPais = 1058;
}

// Dropping the non-digits removes the letters in front of the key, so "NFe" followed by 44 digits
// yields the 44 digits.
std::string NotaFiscal::NumID() const { return OnlyDigits(NFe.infNFe.Id); }

int NotaFiscal::cStat() const { return NFe.procNFe.cStat; }

std::string NotaFiscal::Msg() const { return NFe.procNFe.xMotivo; }

bool NotaFiscal::Confirmed() const { return TQkNFe::IsConfirmedStatus(cStat()); }

bool NotaFiscal::Processed() const { return TQkNFe::IsProcessedStatus(cStat()); }

std::string NotaFiscal::GenerateXml() {
    // Remembered because the writer may give the note a new id, which the file name check below
    // has to notice.
    const std::string oldId = NFe.infNFe.Id;
    const TGeralConfNFe& geral = configuracoes_.Geral();
    const TArquivosConfNFe& arquivos = configuracoes_.Arquivos();
    TGeradorOpcoes& opcoes = writer_.Gerador.Opcoes;
    // Options are copied on every run, so settings changed since the note was created do apply to
    // its next generation.
    opcoes.FormatoAlerta = geral.FormatoAlerta();
    opcoes.RetirarAcentos = geral.RetirarAcentos;
    opcoes.RetirarEspacos = geral.RetirarEspacos;
    opcoes.IdentarXML = geral.IdentarXML;
    writer_.Opcoes.NormatizarMunicipios = arquivos.NormatizarMunicipios;
    writer_.Opcoes.PathArquivoMunicipios = arquivos.PathArquivoMunicipios;
    writer_.Opcoes.CamposFatObrigatorios = geral.CamposFatObrigatorios;
    writer_.Opcoes.ForcarGerarTagRejeicao938 = geral.ForcarGerarTagRejeicao938;
    writer_.Opcoes.GerarTXTSimultaneamente = false;
    // The time zone settings live outside the writer, so they are set just before it runs.
    pcnAuxiliar::GetTimeZoneConf().Assign(configuracoes_.WebServices().TimeZoneConf);
    writer_.IdCSRT = configuracoes_.RespTec().IdCSRT;
    writer_.CSRT = configuracoes_.RespTec().CSRT;

    writer_.GenerateXml();
    // Goes through SetXml so that SignedXml follows the new text: it is emptied when that text
    // carries no signature.
    SetXml(writer_.Gerador.ArquivoFormatoXML);

    // A file named after the old id is renamed to the new one but stays in its folder. A FileName
    // without a folder has an empty parent path, so the result moves to GetFolder().
    if (!FileName.empty() && NFe.infNFe.Id != oldId)
        FileName = GetFullFileName({}, fs::path(FileName).parent_path().string());
    Alerts = Join(writer_.Gerador.ListaDeAlertas, "\r\n");
    return Xml;
}

void NotaFiscal::Sign() {
    TDFeSSL& ssl = component_.SSL();
    // The check of the certificate against the issuer's CNPJ is skipped when AntesDeAssinar is
    // set.
    if (!ssl.AntesDeAssinar) ssl.CheckCertificateCnpj(NFe.Emit.CNPJCPF);

    // Generates afresh, so the signature covers the current content of NFe and not an earlier
    // text.
    const std::string xml = WithUtf8Declaration(GenerateXml());
    const std::string signedXml = ssl.Assinar(xml, "NFe", "infNFe");
    SignedXml = signedXml;
    Xml = signedXml;

    // Only the signature is read back, not the whole note again.
    const std::size_t signature = signedXml.find("<Signature");
    // Without a signature tag the whole text is searched instead.
    const std::string signatureXml = signature == std::string::npos ? signedXml : signedXml.substr(signature);
    TLeitor leitor;
    leitor.setArquivo(signatureXml);
    leitor.setGrupo(signatureXml);
    NFe.Signature.URI = leitor.ReadAttribute("URI", "Reference");
    NFe.Signature.DigestValue = leitor.ReadField(TipoCampo::Texto, "DigestValue").AsString();
    NFe.Signature.SignatureValue = leitor.ReadField(TipoCampo::Texto, "SignatureValue").AsString();
    NFe.Signature.X509Certificate = leitor.ReadField(TipoCampo::Texto, "X509Certificate").AsString();

    // The QR code needs the digest, which exists only after signing, so this step cannot move
    // above the signature. A foreign id takes precedence over CNPJCPF as the recipient.
    if (NFe.Ide.modelo == 65) {
        const std::string recipient =
            Trim(NFe.Dest.idEstrangeiro).empty() ? NFe.Dest.CNPJCPF : Trim(NFe.Dest.idEstrangeiro);
        NFe.infNFeSupl.qrCode = component_.GetNFCeQRCodeURL(
            NFe.Ide.cUF, NFe.Ide.tpAmb, NumID(), recipient, NFe.Ide.dEmi, NFe.Total.ICMSTot.vNF,
            NFe.Total.ICMSTot.vICMS, NFe.Signature.DigestValue, NFe.infNFe.Versao);
        // The small tolerance lets a layout of 4.00 pass even if its double lies slightly below 4.
        if (NFe.infNFe.Versao >= 4.0 - 1e-9)
            NFe.infNFeSupl.urlChave =
                component_.GetNFCeConsultationURL(NFe.Ide.cUF, NFe.Ide.tpAmb, NFe.infNFe.Versao);
        // Generates again so that Xml includes the QR data just set; SetXml then refreshes
        // SignedXml too.
        GenerateXml();
    }

    const TArquivosConfNFe& arquivos = configuracoes_.Arquivos();
    // Nothing is saved here when only processed notes are to be kept. FileName is used if present
    // but is not set by this save.
    if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas)
        component_.SaveXmlFile(FileName.empty() ? GetFullFileName() : FileName, SignedXml);
}

std::string NotaFiscal::GetSignedXml() {
    if (SignedXml.empty()) Sign();
    return SignedXml;
}

void NotaFiscal::SetXml(const std::string& xml) {
    // The declaration is added before the signature test, so Xml and SignedXml hold the same text
    // when the note is signed.
    Xml = WithUtf8Declaration(xml);
    SignedXml = QkDFeUtil::IsXmlSigned(Xml) ? Xml : std::string();
}

bool NotaFiscal::LoadXml(const std::string& xml) {
    // The text is stored with its namespace; the removal below affects just the copy given to the
    // reader.
    SetXml(xml);
    // Entities, the accented-letter ones too, are decoded by the reader in
    // each value it takes, never over the whole text first.
    reader_.Leitor.setArquivo(Replace(xml, " xmlns=\"" + component_.GetNameSpaceURI() + "\"", ""));
    reader_.ReadXml();
    return true;
}

bool NotaFiscal::SaveXml(const std::string& fileName, const std::string& folder) {
    // Only an empty Xml triggers generation. After editing NFe, call GenerateXml first or the
    // older text is saved.
    if (Xml.empty()) GenerateXml();
    // Set before the write, so FileName holds the new path even when saving returns false.
    FileName = GetFullFileName(fileName, folder);
    return component_.SaveXmlFile(FileName, Xml);
}

bool NotaFiscal::SaveToStream(std::string& stream) {
    if (Xml.empty()) GenerateXml();
    stream = Xml;
    return true;
}

void NotaFiscal::Print() {
    TQkNFePrinter* printer = component_.DANFE();
    if (!printer) throw EQkDFeException("Componente DA" + component_.GetModelName() + " não associado.");
    printer->ImprimirDANFE(&NFe);
}

void NotaFiscal::SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                           bool withPdf, const std::vector<std::string>& cc,
                           const std::vector<std::string>& attachmentFiles, const std::vector<std::string>& replyTo) {
    if (!component_.MAIL) throw EQkDFeException("Componente QkMail não associado");
    std::vector<std::string> attachments = attachmentFiles;
    std::string xml;
    // Fills the local text whose address is handed to the component below, so it has to outlive
    // that call.
    SaveToStream(xml);
    // A requested PDF is left out without an error when no printer is linked.
    if (withPdf && component_.DANFE()) {
        component_.DANFE()->ImprimirDANFEPDF(&NFe);
        // ArquivoPDF reports the last export, so it is read right after the export of this note.
        attachments.push_back(component_.DANFE()->ArquivoPDF());
    }
    component_.SendEmail(to, subject, body, cc, attachments, &xml, NumID() + "-nfe.xml", replyTo);
}

std::string NotaFiscal::GetFileName() const {
    const std::string id = NumID();
    if (id.empty()) throw EQkDFeException("ID Inválido. Impossível Salvar XML");
    return id + "-nfe.xml";
}

std::string NotaFiscal::GetFolder() const {
    TArquivosConfNFe& arquivos = configuracoes_.Arquivos();
    // The folder can depend on the date: the issue date if EmissaoPathNFe is on, otherwise the
    // current time, in which case a later call may give another folder.
    const DateTime date = arquivos.EmissaoPathNFe ? NFe.Ide.dEmi : DateTime::Now();
    return WithPathDelimiter(arquivos.GetPathNFe(date, NFe.Emit.CNPJCPF, NFe.Emit.IE, NFe.Ide.modelo));
}

std::string NotaFiscal::GetFullFileName(const std::string& fileName, const std::string& folder) const {
    const std::string name = fileName.empty() ? GetFileName() : fileName;
    // "out/a.xml" is returned as it is even if a folder is given, while "a.xml" with folder "in"
    // becomes "in/a.xml".
    if (!fs::path(name).parent_path().empty()) return name;
    return (folder.empty() ? GetFolder() : WithPathDelimiter(folder)) + name;
}

// --- the collection ----------------------------------------------------------------

NotaFiscal& TNotasFiscais::Add() {
    items_.push_back(std::make_unique<NotaFiscal>(*this));
    return *items_.back();
}

NotaFiscal& TNotasFiscais::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

void TNotasFiscais::Delete(int index) {
    // Called for its range check alone, since erasing at an invalid position would be undefined
    // behaviour.
    GetItem(index);
    items_.erase(items_.begin() + index);
}

void TNotasFiscais::Print() {
    TQkNFePrinter* printer = component_.DANFE();
    if (!printer) throw EQkDFeException("Componente DANFE não associado.");
    printer->ImprimirDANFE(nullptr);
}

bool TNotasFiscais::LoadFromString(const std::string& text, bool generate) { return Load(text, generate, {}); }

bool TNotasFiscais::Load(const std::string& text, bool generate, const std::string& file) {
    // Both wrappers are listed so that a processed note is taken whole, with its protocol, and not
    // just up to "</NFe>".
    AppendDocuments(items_, text, file, "</NFe>", {{"<nfeProc", "</nfeProc>"}, {"<procNFe", "</procNFe>"}},
                    [&](std::string_view document) {
                        auto nota = std::make_unique<NotaFiscal>(*this);
                        nota->LoadXml(std::string(document));
                        // Replaces the loaded text by one written from NFe, using the current
                        // settings.
                        if (generate) nota->GenerateXml();
                        return nota;
                    },
                    // a note whose end never comes was cut short: refused, not left out
                    [](std::string_view rest) {
                        if (HiddenMarkup(rest).Find("<NFe") != std::string_view::npos)
                            throw EQkDFeException("a Nota Fiscal termina antes de \"</NFe>\"");
                    });
    // Counts notes that were there before as well: a text without documents still gives true if
    // the collection already held two.
    return Count() > 0;
}

bool TNotasFiscais::LoadFromFile(const std::string& path, bool generate) {
    // Marks where the new notes begin, so earlier ones keep their own FileName.
    const int before = Count();
    // FileName is still empty while Load generates, so a changed id does not rename anything and
    // the path assigned below stands.
    const bool loaded = Load(ReadWholeFile(path, kXmlCollectionLimit), generate, path);
    if (loaded)
        for (int i = before; i < Count(); ++i) GetItem(i).FileName = path;
    return loaded;
}

}  // namespace qk
