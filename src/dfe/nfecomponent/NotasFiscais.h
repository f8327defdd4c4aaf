#pragma once
// The documents the NF-e component works on: each item owns one TNFe with
// its writer and reader, and keeps the generated and signed XML, the writer's
// alerts and the file name. The collection loads documents from a text or a
// file that may hold several NF-e or processed NF-e one after another.

#include <memory>
#include <string>
#include <vector>

#include "dfe/nfe/NFe.h"
#include "dfe/nfe/NFeR.h"
#include "dfe/nfe/NFeW.h"

namespace qk {

class TQkNFe;
class TConfiguracoesNFe;
class TNotasFiscais;

class NotaFiscal {
public:
    // Presets the model from the component's settings.
    explicit NotaFiscal(TNotasFiscais& collection);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe NFe;
    std::string SignedXml;  // empty until signed or loaded signed
    std::string Xml;        // the last generated or loaded XML, UTF-8 with declaration
    std::string Alerts;     // the writer's alert lines of the last generation
    std::string FileName;   // of the last save or load

    // The 44 digits of infNFe.Id.
    std::string NumID() const;
    int cStat() const;
    std::string Msg() const;
    bool Confirmed() const;
    bool Processed() const;

    std::string GenerateXml();
    // Signs with the company certificate; an NFC-e also gets its QR code and
    // consultation URL. Saved when the file settings ask for it.
    void Sign();
    std::string GetSignedXml();
    bool LoadXml(const std::string& xml);
    void SetXml(const std::string& xml);
    bool SaveXml(const std::string& fileName = {}, const std::string& folder = {});
    bool SaveToStream(std::string& stream);
    void Print();
    void SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                   bool withPdf, const std::vector<std::string>& cc = {},
                   const std::vector<std::string>& attachmentFiles = {}, const std::vector<std::string>& replyTo = {});

    std::string GetFileName() const;  // NumID + "-nfe.xml"
    std::string GetFolder() const;    // the document folder rule, with a trailing "/"
    // A file name with a folder keeps it; otherwise `folder`, or GetFolder.
    std::string GetFullFileName(const std::string& fileName = {}, const std::string& folder = {}) const;

private:
    TQkNFe& component_;
    TConfiguracoesNFe& configuracoes_;
    // Over NFe, which is declared before them.
    TNFeW writer_;
    TNFeR reader_;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(TQkNFe& component) : component_(component) {}
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    TQkNFe& Component() const { return component_; }

    NotaFiscal& Add();
    // Zero-based; outside the list raises std::out_of_range.
    NotaFiscal& GetItem(int index) const;
    NotaFiscal& Items(int index) const { return GetItem(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    void Delete(int index);

    // All loaded documents through the linked printer.
    void Print();
    // Each NF-e or processed NF-e of the text becomes an item; true when the
    // collection then holds any item.
    bool LoadFromString(const std::string& text, bool generate = false);
    // As LoadFromString; the new items take the path as their FileName. A
    // document refused names the file and the line it starts on.
    bool LoadFromFile(const std::string& path, bool generate = false);

private:
    // A refused document of several, or of a file, names where it starts.
    bool Load(const std::string& text, bool generate, const std::string& file);
    TQkNFe& component_;
    std::vector<std::unique_ptr<NotaFiscal>> items_;
};

}  // namespace qk
