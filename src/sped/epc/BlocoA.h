#pragma once
// Block A of the EFD-Contribuições file: the service documents of each
// establishment with their texts, processes, imports and items. Like block
// C it may be written in passes, each writing and freeing what was added.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"
#include "sped/epc/RegistrosComuns.h"

namespace qk::sped::epc {

struct TRegistroA110 {
    std::string COD_INF, TXT_COMPL;
};
using TRegistroA111 = TRegistroProcesso;
struct TRegistroA120 {
    Money VL_TOT_SERV, VL_BC_PIS, VL_PIS_IMP;
    DateTime DT_PAG_PIS;
    Money VL_BC_COFINS, VL_COFINS_IMP;
    DateTime DT_PAG_COFINS;
    int LOC_EXE_SERV = 0;  // 0 in the country, 1 abroad
};
struct TRegistroA170 {
    int NUM_ITEM = 0;
    std::string COD_ITEM, DESCR_COMPL;
    Money VL_ITEM, VL_DESC;
    TQkNatBcCred NAT_BC_CRED{};
    TQkIndOrigCred IND_ORIG_CRED = TQkIndOrigCred::opcMercadoInterno;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA, COD_CCUS;
};
struct TRegistroA100 {
    int IND_OPER = 0;
    int IND_EMIT = 0;
    std::string COD_PART;
    TQkCodSit COD_SIT = TQkCodSit::s00;  // regular or cancelled ("02")
    std::string SER, SUB, NUM_DOC, CHV_NFSE;
    DateTime DT_DOC, DT_EXE_SERV;
    Money VL_DOC;
    TQkIndPgto IND_PGTO = TQkIndPgto::pg0;
    Money VL_DESC, VL_BC_PIS, VL_PIS, VL_BC_COFINS, VL_COFINS, VL_PIS_RET, VL_COFINS_RET, VL_ISS;
    RegisterList<TRegistroA110> RegistroA110;
    RegisterList<TRegistroA111> RegistroA111;
    RegisterList<TRegistroA120> RegistroA120;
    RegisterList<TRegistroA170> RegistroA170;
};
struct TRegistroA010 {
    std::string CNPJ;
    RegisterList<TRegistroA100> RegistroA100;
};
struct TRegistroA001 : TOpenBlocos {
    RegisterList<TRegistroA010> RegistroA010;
};

class TBloco_A : public TBlocoArvoreEPC<TRegistroA001> {
public:
    TBloco_A();

    TRegistroA001& RegistroA001 = RegistroX001;
    TRegistroX990& RegistroA990 = RegistroX990;

    TRegistroA001& GetRegistroA001() { return RegistroA001; }
    TRegistroA010& AddRegistroA010() { return RegistroA001.RegistroA010.NewItem(); }
    // Under the last register of each level above.
    TRegistroA100& AddRegistroA100() { return RegistroA001.RegistroA010.Last().RegistroA100.NewItem(); }
    TRegistroA170& AddRegistroA170() {
        return RegistroA001.RegistroA010.Last().RegistroA100.Last().RegistroA170.NewItem();
    }

    // The lines written so far in this generation.
    int RegistroA010Count() const { return Count("A010"); }
    int RegistroA100Count() const { return Count("A100"); }
    int RegistroA110Count() const { return Count("A110"); }
    int RegistroA111Count() const { return Count("A111"); }
    int RegistroA120Count() const { return Count("A120"); }
    int RegistroA170Count() const { return Count("A170"); }

    void WriteRegistroA001();
    void WriteRegistroA990() { WriteClosing(); }
    void WriteOpening() override { WriteRegistroA001(); }

private:
    void WriteDocuments(TRegistroA010& establishment);
};

}  // namespace qk::sped::epc
