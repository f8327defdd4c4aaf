#pragma once
// Fetches from the national environment the fiscal documents and events
// addressed to the company (distDFeInt / retDistDFeInt): by the last NSU
// received, by one NSU or by access key. Each returned document is named by
// its kind and key and saved in the download folders when the settings say so.

#include <memory>
#include <string>
#include <vector>

#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/runtime/RetDistDFeInt.h"

namespace qk {

class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TQkNFe& owner);

    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string chNFe;
    std::string DocFileName;
    // The names of the documents of the last answer, in order.
    const std::vector<std::string>& FileNames() const { return *fileNames_; }
    TRetDistDFeInt& AnswerReader() const { return *answerReader_; }

    // The file name of a document: digits of its key (or event Id) and the
    // kind's suffix; empty for a kind that is not saved or a key without
    // digits. Only digits come from the answer, so a name never leaves its
    // folder.
    static std::string DocumentFileName(const TdocZipCollectionItem& item);

    void Clear() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True for cStat 137 (nothing found) and 138 (documents found).
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string BuildErrorMessage(const std::exception& cause) override;

private:
    void SaveDocument(const TdocZipCollectionItem& item);

    std::unique_ptr<std::vector<std::string>> fileNames_;
    std::unique_ptr<TRetDistDFeInt> answerReader_;
};

}  // namespace qk
