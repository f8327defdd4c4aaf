/*
 * Keeps each manifest's model and its two stored texts in step. Generating writes the model out
 * and reading fills it from a text; both pass through SetXmlText, which decides whether the signed
 * copy is filled. Signing generates, signs, copies the signature values back into the model and
 * generates again with the QR code. Saving and streaming generate only if there is no text yet, so
 * a model changed later needs a new GenerateXml. The collection splits loaded text into documents
 * and owns the resulting items, which refer to the component and must not outlive it.
 */
#include "dfe/mdfe/Manifestos.h"

#include <filesystem>
#include <utility>
#include <stdexcept>

#include "dfe/mdfe/MDFeR.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace fs = std::filesystem;

// --- one manifest --------------------------------------------------------------------

Manifesto::Manifesto(TManifestos& collection)
    : component_(collection.Component()),
      configuracoes_(component_.Configuracoes()),
      writer_(MDFe),
      reader_(MDFe) {
    // Defaults are copied from the configuration when the item is created. Later changes to
    // version, environment or emission form do not reach an existing manifest.
    MDFe.Ide.mod = "58";
    MDFe.infMDFe.versao = VersaoMDFeToDbl(configuracoes_.Geral().VersaoDF);
    MDFe.Ide.verProc = "QkMDFe";
    MDFe.Ide.tpAmb = configuracoes_.WebServices().Ambiente;
    MDFe.Ide.tpEmis = configuracoes_.Geral().FormaEmissao;
}

void Manifesto::SetXmlText(const std::string& xml) {
    xml_ = WithUtf8Declaration(xml);
    // An unsigned text clears the signed copy, so GetSignedXml cannot return a signature that
    // belongs to an earlier text.
    signedXml_ = QkDFeUtil::IsXmlSigned(xml_) ? xml_ : std::string();
}

std::string Manifesto::Key() const { return Trim(OnlyDigits(MDFe.infMDFe.Id)); }

bool Manifesto::Confirmed() const { return TQkMDFe::IsConfirmedStatus(StatusCode()); }

bool Manifesto::Processed() const { return TQkMDFe::IsProcessedStatus(StatusCode()); }

std::string Manifesto::GenerateXml() {
    // Kept because the writer may change the Id, and the comparison below needs the value from
    // before.
    const std::string oldId = MDFe.infMDFe.Id;
    const TGeralConfMDFe& geral = configuracoes_.Geral();
    const TArquivosConfMDFe& arquivos = configuracoes_.Arquivos();
    TGeradorOpcoes& opcoes = writer_.Gerador.Opcoes;
    // Options are copied on every generation, so configuration changes take effect the next time
    // the XML is written.
    opcoes.FormatoAlerta = geral.FormatoAlerta();
    opcoes.RetirarAcentos = geral.RetirarAcentos;
    opcoes.RetirarEspacos = geral.RetirarEspacos;
    opcoes.IdentarXML = geral.IdentarXML;
    writer_.Opcoes.NormatizarMunicipios = arquivos.NormatizarMunicipios;
    writer_.Opcoes.PathArquivoMunicipios = arquivos.PathArquivoMunicipios;
    // This time zone setting is shared beyond the manifest: the last generation to run determines
    // it for other users too.
    pcnAuxiliar::GetTimeZoneConf().Assign(configuracoes_.WebServices().TimeZoneConf);
    writer_.IdCSRT = configuracoes_.RespTec().IdCSRT;
    writer_.CSRT = configuracoes_.RespTec().CSRT;

    writer_.Gerador.ListaDeAlertas.clear();
    writer_.GenerateXml();
    SetXmlText(writer_.Gerador.ArquivoFormatoXML);

    // A new Id means a new key, and the file name is built from the key. The folder is kept:
    // out/old-mdfe.xml becomes out/ plus the new key and -mdfe.xml. A manifest without a FileName
    // stays without one.
    if (!FileName.empty() && MDFe.infMDFe.Id != oldId)
        FileName = GetFullFileName({}, fs::path(FileName).parent_path().string());
    Alerts = Join(writer_.Gerador.ListaDeAlertas, "\r\n");
    return xml_;
}

void Manifesto::Sign() {
    TDFeSSL& ssl = component_.SSL();
    if (!ssl.AntesDeAssinar) ssl.CheckCertificateCnpj(MDFe.Emit.CNPJCPF);

    const std::string signedText = ssl.Assinar(WithUtf8Declaration(GenerateXml()), "MDFe", "infMDFe");
    xml_ = signedText;
    signedXml_ = signedText;

    // The signature values go into the model before the second generation, which writes the text
    // from the model. Without this step that text would come out unsigned.
    TLeitor leitor;
    leitor.setArquivo(signedText);
    leitor.setGrupo(signedText);
    MDFe.signature.URI = leitor.ReadAttribute("URI", "Reference");
    MDFe.signature.DigestValue = leitor.ReadField(TipoCampo::Texto, "DigestValue").AsString();
    MDFe.signature.SignatureValue = leitor.ReadField(TipoCampo::Texto, "SignatureValue").AsString();
    MDFe.signature.X509Certificate = leitor.ReadField(TipoCampo::Texto, "X509Certificate").AsString();

    // Has to follow the first generation, as the code is built from the Id, which that run may
    // have changed.
    ComposeQRCode();
    // Written again so that the text carries the QR group; the signature of
    // the model goes with it.
    GenerateXml();

    const TArquivosConfMDFe& arquivos = configuracoes_.Arquivos();
    if (arquivos.Salvar && !arquivos.SalvarApenasMDFeProcessados)
        component_.SaveXmlFile(FileName.empty() ? GetFullFileName() : FileName, signedXml_);
}

void Manifesto::ComposeQRCode() {
    MDFe.infMDFeSupl.qrCodMDFe = component_.GetQRCodeURL(MDFe.Ide.cUF, MDFe.Ide.tpAmb, MDFe.infMDFe.Id,
                                                         MDFe.Ide.tpEmis, MDFe.infMDFe.versao);
}

std::string Manifesto::GetSignedXml() {
    if (signedXml_.empty()) Sign();
    return signedXml_;
}

// The stored texts are replaced before the reader runs, so they already hold the new text if it
// raises an exception. The result is always true.
bool Manifesto::ReadXml(const std::string& xml) {
    SetXmlText(xml);
    reader_.Leitor.setArquivo(xml);
    reader_.ReadXml();
    return true;
}

bool Manifesto::SaveXml(const std::string& fileName, const std::string& folder) {
    if (xml_.empty()) GenerateXml();
    // FileName is set before the write, so it names the intended file even when saving fails.
    FileName = GetFullFileName(fileName, folder);
    return component_.SaveXmlFile(FileName, xml_);
}

bool Manifesto::SaveToStream(std::string& stream) {
    if (xml_.empty()) GenerateXml();
    stream = xml_;
    return true;
}

void Manifesto::Print() {
    TQkMDFePrinter* printer = component_.DAMDFE();
    if (!printer) throw EQkMDFeException("Componente DAMDFE não associado.");
    printer->ImprimirDAMDFe(&MDFe);
}

void Manifesto::SendByEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                            bool withPdf, const std::vector<std::string>& cc,
                            const std::vector<std::string>& attachmentFiles, const std::string& replyTo) {
    if (!component_.MAIL) throw EQkMDFeException("Componente QkMail não associado");
    std::vector<std::string> attachments = attachmentFiles;
    std::string xml;
    SaveToStream(xml);
    // Without a printer the mail goes out without a PDF and no error is raised. The attachment
    // path is put together from the printer's folder and the key, so the printer must save under
    // that same name.
    if (withPdf && component_.DAMDFE()) {
        TQkMDFePrinter& printer = *component_.DAMDFE();
        printer.ImprimirDAMDFePDF(&MDFe);
        attachments.push_back(WithPathDelimiter(printer.PathPDF()) + Key() + "-mdfe.pdf");
    }
    std::vector<std::string> replies;
    if (!replyTo.empty()) replies.push_back(replyTo);
    component_.SendEmail(to, subject, body, cc, attachments, &xml, Key() + "-mdfe.xml", replies);
}

std::string Manifesto::GetFileName() const {
    const std::string key = Key();
    if (key.empty()) throw EQkMDFeException("ID Inválido. Impossível Salvar XML");
    return key + "-mdfe.xml";
}

std::string Manifesto::GetFolder() const {
    TArquivosConfMDFe& arquivos = configuracoes_.Arquivos();
    // The configuration chooses which date the folder rule receives: the manifest's emission date
    // or the current one.
    const DateTime date = arquivos.EmissaoPathMDFe ? MDFe.Ide.dhEmi : DateTime::Now();
    return WithPathDelimiter(arquivos.GetManifestFolder(date, MDFe.Emit.CNPJCPF, MDFe.Emit.IE));
}

std::string Manifesto::GetFullFileName(const std::string& fileName, const std::string& folder) const {
    const std::string name = fileName.empty() ? GetFileName() : fileName;
    // A folder inside the name wins over the folder argument: out/a.xml with folder x stays
    // out/a.xml, while a.xml gives x/a.xml.
    if (!fs::path(name).parent_path().empty()) return name;
    return (folder.empty() ? GetFolder() : WithPathDelimiter(folder)) + name;
}

// --- the collection ----------------------------------------------------------------

Manifesto& TManifestos::Add() {
    // Items are held by pointer, so a returned reference stays valid while the list grows, until
    // Clear or the end of the collection.
    items_.push_back(std::make_unique<Manifesto>(*this));
    return *items_.back();
}

Manifesto& TManifestos::Items(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

bool TManifestos::LoadFromString(const std::string& text, bool regenerate) { return Load(text, regenerate, {}); }

bool TManifestos::Load(const std::string& text, bool regenerate, const std::string& file) {
    AppendDocuments(
        items_, text, file, "</MDFe>", {{"<mdfeProc", "</mdfeProc>"}, {"<procMDFe", "</procMDFe>"}},
        [&](std::string_view document) {
            auto manifest = std::make_unique<Manifesto>(*this);
            manifest->ReadXml(std::string(document));
            // Regeneration replaces the loaded text with one written from the model just read.
            if (regenerate) manifest->GenerateXml();
            return manifest;
        },
        // what is left after the last whole manifest is none: the reader refuses it, saying why
        [](std::string_view rest) {
            TMDFe leftover;
            TMDFeR reader(leftover);
            reader.Leitor.setArquivo(std::string(rest));
            reader.ReadXml();
        });
    return Count() > 0;
}

bool TManifestos::LoadFromFile(const std::string& path, bool regenerate) {
    // Remembers where the new items begin, so that manifests already in the list keep their own
    // FileName.
    const int before = Count();
    const bool loaded = Load(ReadWholeFile(path, kXmlCollectionLimit), regenerate, path);
    if (loaded)
        for (int i = before; i < Count(); ++i) Items(i).FileName = path;
    return loaded;
}

}  // namespace qk::mdfe
