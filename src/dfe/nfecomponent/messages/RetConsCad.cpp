/*
 * Turns the text loaded into Leitor into the query's fields and a list of registrations. ReadXml
 * narrows the reader step by step: the whole text for the version, infCons for the query's own
 * values, then each infCad in turn. Fields are looked up in the group cut last, so the order of
 * the cuts decides which element a repeated name is taken from. Taxpayer numbers go through
 * Document, which restores their fixed length.
 */
#include "dfe/nfecomponent/messages/RetConsCad.h"

#include <exception>

#include "platform/text/Strings.h"

namespace qk {

namespace {

// Trimmed, and a document that lost its leading zeros gets them back.
std::string Document(TLeitor& leitor, std::string_view tag, int length, std::string_view stopTag = {}) {
    const std::string value = Trim(leitor.ReadField(TipoCampo::Texto, tag, stopTag).AsString());
    // An absent number has to stay empty, since padding it would give a row of zeros that looks
    // like a value. With length 11, "123" becomes "00000000123".
    return value.empty() ? value : PadLeft(value, length, '0');
}

}  // namespace

bool TRetConsCad::ReadXml() {
    try {
        // The version is read without a tag name, so the whole text is made the current group
        // first.
        Leitor.setGrupo(Leitor.Arquivo());
        versao = Leitor.ReadAttribute("versao", "");
        if (Leitor.ExtractGroup(1, "infCons").empty()) return false;
        // The query's own values stand before the registrations, which repeat
        // most of their names.
        constexpr std::string_view own = "infCad";
        // For a query made by IE alone, the stop tag leaves CNPJ and CPF empty instead of taking
        // those of the first registration.
        CNPJ = Document(Leitor, "CNPJ", 14, own);
        CPF = Document(Leitor, "CPF", 11, own);
        verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic", own).AsString();
        cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat", own).AsInteger();
        xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo", own).AsString();
        UF = Leitor.ReadField(TipoCampo::Texto, "UF", own).AsString();
        IE = Leitor.ReadField(TipoCampo::Texto, "IE", own).AsString();
        dhCons = Leitor.ReadField(TipoCampo::DataHora, "dhCons", own).AsDateTime();
        cUF = Leitor.ReadField(TipoCampo::Inteiro, "cUF", own).AsInteger();
        // Occurrences count from 1, and the first one not found ends the loop.
        for (int i = 1; !Leitor.ExtractGroup(2, "infCad", {}, i).empty(); ++i) {
            TInfCadCollectionItem& item = InfCad.AddNew();
            item.CNPJ = Document(Leitor, "CNPJ", 14);
            item.CPF = Document(Leitor, "CPF", 11);
            item.IE = Leitor.ReadField(TipoCampo::Texto, "IE").AsString();
            item.UF = Leitor.ReadField(TipoCampo::Texto, "UF").AsString();
            item.cSit = Leitor.ReadField(TipoCampo::Inteiro, "cSit").AsInteger();
            item.indCredNFe = Leitor.ReadField(TipoCampo::Inteiro, "indCredNFe").AsInteger();
            item.indCredCTe = Leitor.ReadField(TipoCampo::Inteiro, "indCredCTe").AsInteger();
            item.xNome = Leitor.ReadField(TipoCampo::Texto, "xNome").AsString();
            item.xFant = Leitor.ReadField(TipoCampo::Texto, "xFant").AsString();
            item.xRegApur = Leitor.ReadField(TipoCampo::Texto, "xRegApur").AsString();
            item.CNAE = Leitor.ReadField(TipoCampo::Inteiro, "CNAE").AsInteger();
            item.dIniAtiv = Leitor.ReadField(TipoCampo::Data, "dIniAtiv").AsDateTime();
            item.dUltSit = Leitor.ReadField(TipoCampo::Data, "dUltSit").AsDateTime();
            item.dBaixa = Leitor.ReadField(TipoCampo::Data, "dBaixa").AsDateTime();
            item.IEUnica = Leitor.ReadField(TipoCampo::Texto, "IEUnica").AsString();
            item.IEAtual = Leitor.ReadField(TipoCampo::Texto, "IEAtual").AsString();
            item.xLgr = Leitor.ReadField(TipoCampo::Texto, "xLgr").AsString();
            item.nro = Leitor.ReadField(TipoCampo::Texto, "nro").AsString();
            item.xCpl = Leitor.ReadField(TipoCampo::Texto, "xCpl").AsString();
            item.xBairro = Leitor.ReadField(TipoCampo::Texto, "xBairro").AsString();
            item.cMun = Leitor.ReadField(TipoCampo::Inteiro, "cMun").AsInteger();
            item.xMun = Leitor.ReadField(TipoCampo::Texto, "xMun").AsString();
            item.CEP = Leitor.ReadField(TipoCampo::Inteiro, "CEP").AsInteger();
        }
        // A Count() of 1 therefore does not prove that a registration was found; the item's fields
        // have to be looked at.
        if (InfCad.Count() == 0) InfCad.AddNew();
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
