#pragma once
// Reader of a taxpayer registry answer (retConsCad): the query's echo in
// infCons and one item per registration found (infCad).

#include <string>

#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/Leitor.h"
#include "platform/text/DateTime.h"

namespace qk {

class TInfCadCollectionItem {
public:
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    std::string xNome;
    std::string xFant;
    std::string xRegApur;
    int CNAE = 0;
    DateTime dIniAtiv;
    DateTime dUltSit;
    DateTime dBaixa;
    std::string IEUnica;
    std::string IEAtual;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
};

class TInfCadCollection : public TQkObjectList<TInfCadCollectionItem> {
public:
    TInfCadCollectionItem& GetItem(int index) { return Items(index); }
    TInfCadCollectionItem& AddNew() { return New(); }
};

class TRetConsCad {
public:
    TLeitor Leitor;
    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    DateTime dhCons;
    int cUF = 0;
    TInfCadCollection InfCad;

    // False without infCons or when the reading failed; never raises. An
    // answer without registrations still gives one empty item.
    bool ReadXml();
};

}  // namespace qk
