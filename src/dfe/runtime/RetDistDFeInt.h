#pragma once
// Reader of the DF-e distribution answer (retDistDFeInt): the answer's values
// and its documents, each a Base64 text of a compressed XML (docZip) that is
// unpacked and read into a summary, an event summary or a processed event.
// The document name ("NFe") forms the element names, so that other document
// families read their distribution with it.

#include <string>
#include <vector>

#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/RetInfEvento.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk {

class TresDFe {
public:
    std::string chDFe;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    DateTime dhEmi;
    TpcnTipoNFe tpNF = tpNF0;
    Money vNF;
    std::string digVal;
    DateTime dhRecbto;
    std::string nProt;
    TpcnSituacaoDFe cSitDFe = cSitNFe1;
};

class TresEvento {
public:
    int cOrgao = 0;
    std::string CNPJCPF;
    std::string chDFe;
    DateTime dhEvento;
    TpcnTipoEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string xEvento;
    DateTime dhRecbto;
    std::string nProt;
};

class TDetEventoCTe {
public:
    std::string chCTe;
    TpcnModalidadeTransporte modal = modal01;
    DateTime dhEmi;
    std::string nProt;
    DateTime dhRecbto;
};

class TDetEventoEmit {
public:
    std::string CNPJ;
    std::string IE;
    std::string xNome;
};

class TitensAverbadosCollectionItem {
public:
    DateTime dhEmbarque;
    DateTime dhAverbacao;
    std::string nDue;
    int nItem = 0;
    int nItemDue = 0;
    double qItem = 0;
    int motAlteracao = 0;
};

class TitensAverbadosCollection : public TQkObjectList<TitensAverbadosCollectionItem> {
public:
    TitensAverbadosCollectionItem& GetItem(int index) { return Items(index); }
};

class TprocEvento_DetEvento {
public:
    std::string versao;
    std::string descEvento;
    std::string nProt;
    std::string xJust;
    std::string xCorrecao;
    TpcnTipoAutor tpAutor = tpAutor1;
    std::string verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    TitensAverbadosCollection itensAverbados;
};

class TprocEvento {
public:
    std::string Id;
    int cOrgao = 0;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string CNPJ;
    std::string chDFe;
    DateTime dhEvento;
    TpcnTipoEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string verEvento;
    TprocEvento_DetEvento detEvento;
    TRetInfEvento RetInfEvento;
};

class TdocZipCollectionItem {
public:
    std::string NSU;
    TSchemaDFe schema = schresNFe;
    std::string InfZip;  // as received, Base64
    std::string XML;     // the document, with its XML declaration
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    std::string NomeArquivo;  // where the document was saved, when it was
};

class TdocZipCollection : public TQkObjectList<TdocZipCollectionItem> {
public:
    TdocZipCollectionItem& GetItem(int index) { return Items(index); }
};

class TRetDistDFeInt {
public:
    explicit TRetDistDFeInt(std::string documentName);

    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    DateTime dhResp;
    std::string ultNSU;
    std::string maxNSU;
    std::string XML;
    TdocZipCollection docZip;
    // One line for each document left out because it could not be unpacked
    // or read (an unknown schema, damaged Base64 or compressed data): one bad
    // document must not cost the others of the answer.
    std::vector<std::string> SkippedDocuments;

    const std::string& DocumentName() const { return documentName_; }

    // Reads Leitor.Arquivo: false without retDistDFeInt; a failure reading
    // the answer's own values raises.
    bool ReadXml();

private:
    void ReadDocument(TdocZipCollectionItem& item);

    std::string documentName_;
};

// What the distribution services write in their log about an answer.
std::string DistributionLogMessage(const TRetDistDFeInt& answer);
inline constexpr const char* kDistributionServiceError =
    "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";

}  // namespace qk
