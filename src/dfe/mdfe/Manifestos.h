#pragma once
// The manifests a component works on: each wraps one TMDFe with its writer
// and reader and holds its XML as generated, signed, loaded or completed
// with the authority's protocol; it is saved, printed and mailed from here.

#include <memory>
#include <string>
#include <vector>

#include "dfe/mdfe/MDFe.h"
#include "dfe/mdfe/MDFeR.h"
#include "dfe/mdfe/MDFeW.h"

namespace qk::mdfe {

class TQkMDFe;
class TConfiguracoesMDFe;
class TManifestos;

class Manifesto {
public:
    explicit Manifesto(TManifestos& collection);
    Manifesto(const Manifesto&) = delete;
    Manifesto& operator=(const Manifesto&) = delete;

    TMDFe MDFe;
    std::string FileName;  // of the last save or load
    std::string Alerts;    // the writer's alert lines of the last generation

    const std::string& XmlText() const { return xml_; }
    // UTF-8 declaration in front; signed when the text carries a signature.
    void SetXmlText(const std::string& xml);
    const std::string& SignedXml() const { return signedXml_; }

    std::string Key() const;  // the digits of infMDFe.Id
    int StatusCode() const { return MDFe.procMDFe.cStat; }
    std::string StatusMessage() const { return MDFe.procMDFe.xMotivo; }
    bool Confirmed() const;
    bool Processed() const;

    std::string GenerateXml();
    // Checks the issuer against the certificate, signs, sets the QR code and
    // saves the signed text unless only processed manifests are saved.
    void Sign();
    std::string GetSignedXml();
    // The QR code text of infMDFeSupl, from the key, environment and
    // emission of the model (as signing sets it); the XML is not written again.
    void ComposeQRCode();
    bool ReadXml(const std::string& xml);
    bool SaveXml(const std::string& fileName = {}, const std::string& folder = {});
    bool SaveToStream(std::string& stream);
    void Print();
    void SendByEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                     bool withPdf, const std::vector<std::string>& cc = {},
                     const std::vector<std::string>& attachmentFiles = {}, const std::string& replyTo = {});

    std::string GetFileName() const;  // Key + "-mdfe.xml"
    std::string GetFolder() const;    // the manifest folder rule, with a trailing "/"
    // A file name with a folder keeps it; otherwise `folder`, or GetFolder.
    std::string GetFullFileName(const std::string& fileName = {}, const std::string& folder = {}) const;

private:
    TQkMDFe& component_;
    TConfiguracoesMDFe& configuracoes_;
    TMDFeW writer_;
    TMDFeR reader_;
    std::string xml_;
    std::string signedXml_;
};

class TManifestos {
public:
    explicit TManifestos(TQkMDFe& component) : component_(component) {}
    TManifestos(const TManifestos&) = delete;
    TManifestos& operator=(const TManifestos&) = delete;

    TQkMDFe& Component() const { return component_; }

    Manifesto& Add();
    // Zero-based; outside the list raises std::out_of_range.
    Manifesto& Items(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

    // Each MDFe, mdfeProc or portal procMDFe of the text becomes an item;
    // true when the collection holds any afterwards.
    bool LoadFromString(const std::string& text, bool regenerate = false);
    // As LoadFromString; the new items take the path as their FileName. A
    // document refused names the file and the line it starts on.
    bool LoadFromFile(const std::string& path, bool regenerate = false);

private:
    // A refused document of several, or of a file, names where it starts.
    bool Load(const std::string& text, bool regenerate, const std::string& file);
    TQkMDFe& component_;
    std::vector<std::unique_ptr<Manifesto>> items_;
};

}  // namespace qk::mdfe
