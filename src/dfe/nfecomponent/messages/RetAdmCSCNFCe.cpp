/*
 * Reads the answer's header fields first, then walks the returned codes, turning a missing root or
 * an exception into false.
 */
#include "dfe/nfecomponent/messages/RetAdmCSCNFCe.h"

#include <exception>

#include "dfe/runtime/RetAnswer.h"

namespace qk {

bool TRetAdmCSCNFCe::ReadXml() {
    try {
        if (Leitor.ExtractGroup(1, "retAdmCscNFCe").empty()) return false;
        versao = Leitor.ReadAttribute("versao", "retAdmCscNFCe");
        tpAmb = ReadTpAmb(Leitor, tpAmb);
        bool ok = false;
        const TpcnIndOperacao operation =
            pcnConversao::StrToIndOp(ok, Leitor.ReadField(TipoCampo::Texto, "indOp").AsString());
        // An unknown code keeps the previous indOp.
        if (ok) indOp = operation;
        cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
        xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
        // Groups are numbered from 1 and the first missing index ends the loop. The header fields
        // are read before it because each ExtractGroup moves the reader to another group.
        for (int i = 1; !Leitor.ExtractGroup(2, "dadosCsc", {}, i).empty(); ++i) {
            TRetdadosCscCollectionItem& item = dadosCsc.AddNew();
            item.idCsc = Leitor.ReadField(TipoCampo::Inteiro, "idCsc").AsInteger();
            item.codigoCsc = Leitor.ReadField(TipoCampo::Texto, "codigoCsc").AsString();
        }
        if (dadosCsc.Count() == 0) dadosCsc.AddNew();
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
