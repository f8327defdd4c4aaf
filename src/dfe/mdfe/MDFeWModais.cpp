// The air, waterway and rail modals.

#include "dfe/mdfe/MDFeW.h"

#include "dfe/runtime/pcnAuxiliar.h"

namespace qk::mdfe {

using T = TipoCampo;

// The calls run in output order: Group opens the element, each Field adds one child, and Close
// must name the same element. The number after the two length limits is 1 for the first five
// fields and 0 for dVoo, the one date here, which may be absent.
void TMDFeW::WriteAereo() {
    const Taereo& a = MDFe.aereo;
    Group("aereo", "#01");
    Field(T::Texto, "#02", "nac", 1, 4, 1, a.nac, "Marca da Nacionalidade da Aeronave");
    Field(T::Texto, "#03", "matr", 1, 6, 1, a.matr, "Marca da Matricula da Aeronave");
    Field(T::Texto, "#04", "nVoo", 5, 9, 1, a.nVoo, "Número do Vôo");
    Field(T::Texto, "#05", "cAerEmb", 3, 4, 1, a.cAerEmb, "Aeródromo de Embarque");
    Field(T::Texto, "#06", "cAerDes", 3, 4, 1, a.cAerDes, "Aeródromo de Destino");
    Field(T::Data, "#07", "dVoo", 10, 10, 0, a.dVoo, "Data do Vôo");
    Close("aereo");
}

// Builds the waterway group with V300() choosing between layouts. The lists are written in full
// first and counted afterwards, and an empty list adds no element at all.
void TMDFeW::WriteAquav() {
    const Taquav& a = MDFe.aquav;
    Group("aquav", "#01");
    // Exactly one of the two identifies the carrier side: irin in layout 3.00, the agency's CNPJ
    // before it. A value held in the other field of the model is not written.
    if (V300())
        Field(T::Texto, "#03", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
    else
        Field(T::Texto, "#02", "CNPJAgeNav", 14, 14, 1, a.CNPJAgeNav, "CNPJ da Agência de Navegação");
    Field(T::Texto, "#04", "tpEmb", 2, 2, 1, a.tpEmb, "Tipo de Embarcação");
    Field(T::Texto, "#05", "cEmbar", 1, 10, 1, a.cEmbar, "Código da Embarcação");
    Field(T::Texto, "#06", "xEmbar", 1, 60, 1, a.xEmbar, "Nome da Embarcação");
    Field(T::Texto, "#07", "nViag", 1, 10, 1, a.nViag, "Número da Viagem");
    Field(T::Texto, "#08", "cPrtEmb", 1, 5, 1, a.cPrtEmb, "Código do Porto de Embarque");
    Field(T::Texto, "#09", "cPrtDest", 1, 5, 1, a.cPrtDest, "Código do Porto de Destino");
    if (V300()) {
        Field(T::Texto, "#10", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
        // semTpNav decides whether tpNav is written. The enum value is not consulted for that, so
        // a caller that sets tpNav must also leave semTpNav false.
        if (!a.semTpNav)
            Field(T::Texto, "#11", "tpNav", 1, 1, 0, pcnConversao::TpNavToStr(a.tpNav), "Tipo de Navegação");
    }
    for (int i = 0; i < a.infTermCarreg.Count(); ++i) {
        Group("infTermCarreg", "#12");
        Field(T::Texto, "#13", "cTermCarreg", 1, 8, 1, a.infTermCarreg.Items(i).cTermCarreg,
              "Código do Terminal de Carregamento");
        Field(T::Texto, "#13", "xTermCarreg", 1, 60, 1, a.infTermCarreg.Items(i).xTermCarreg,
              "Nome do Terminal de Carregamento");
        Close("infTermCarreg");
    }
    // Count and limit are passed on after the loop, so a sixth terminal is already in the text
    // when the count of 6 meets the limit of 5. Nothing is cut off.
    CountAlert(a.infTermCarreg.Count(), 5, "#12", "infTermCarreg");
    for (int i = 0; i < a.infTermDescarreg.Count(); ++i) {
        Group("infTermDescarreg", "#14");
        Field(T::Texto, "#15", "cTermDescarreg", 1, 8, 1, a.infTermDescarreg.Items(i).cTermDescarreg,
              "Código do Terminal de Descarregamento");
        Field(T::Texto, "#15", "xTermDescarreg", 1, 60, 1, a.infTermDescarreg.Items(i).xTermDescarreg,
              "Nome do Terminal de Descarregamento");
        Close("infTermDescarreg");
    }
    CountAlert(a.infTermDescarreg.Count(), 5, "#14", "infTermDescarreg");
    for (int i = 0; i < a.infEmbComb.Count(); ++i) {
        Group("infEmbComb", "#16");
        Field(T::Texto, "#17", "cEmbComb", 1, 10, 1, a.infEmbComb.Items(i).cEmbComb, "Código da Embarcação do comboio");
        // The barge name belongs to layout 3.00 only; before it, each convoy item carries just its
        // code.
        if (V300())
            Field(T::Texto, "#18", "xBalsa", 1, 60, 1, a.infEmbComb.Items(i).xBalsa, "Identificador da Balsa");
        Close("infEmbComb");
    }
    CountAlert(a.infEmbComb.Count(), 30, "#16", "infEmbComb");
    for (int i = 0; i < a.infUnidCargaVazia.Count(); ++i) {
        const TinfUnidCargaVaziaCollectionItem& u = a.infUnidCargaVazia.Items(i);
        Group("infUnidCargaVazia", "#019");
        Field(T::Texto, "#020", "idUnidCargaVazia", 1, 20, 1, u.idUnidCargaVazia, "Identificação da Unidade de Carga");
        Field(T::Texto, "#021", "tpUnidCargaVazia", 1, 1, 1, pcnConversao::UnidCargaToStr(u.tpUnidCargaVazia),
              "Tipo de Unidade de Carga");
        Close("infUnidCargaVazia");
    }
    CountAlert(a.infUnidCargaVazia.Count(), 999, "#19", "infUnidCargaVazia");
    // The loop and its count check are both inside the version test, so with an older layout a
    // filled list adds neither elements nor a count check.
    if (V300()) {
        for (int i = 0; i < a.infUnidTranspVazia.Count(); ++i) {
            const TinfUnidTranspVaziaCollectionItem& u = a.infUnidTranspVazia.Items(i);
            Group("infUnidTranspVazia", "#022");
            Field(T::Texto, "#023", "idUnidTranspVazia", 1, 20, 1, u.idUnidTranspVazia,
                  "Identificação da Unidade de Transporte");
            Field(T::Texto, "#024", "tpUnidTranspVazia", 1, 1, 1, pcnConversao::UnidTranspToStr(u.tpUnidTranspVazia),
                  "Tipo de Unidade de Transporte");
            Close("infUnidTranspVazia");
        }
        CountAlert(a.infUnidTranspVazia.Count(), 999, "#22", "infUnidTranspVazia");
    }
    Close("aquav");
}

void TMDFeW::WriteFerrov() {
    const Tferrov& f = MDFe.ferrov;
    // Taken from the numeric version, with 3 itself included: 3.0 gives true, 1.0 gives false. It
    // is worked out once because every wagon needs it.
    const bool from3 = MDFe.infMDFe.versao >= 3;
    Group("ferrov", "#01");
    Group("trem", "#02");
    Field(T::Texto, "#03", "xPref", 1, 10, 1, f.xPref, "Prefixo do Trem");
    // In 3.00 the departure is sent as ready text with its zone: 19 characters of date and time
    // plus 6 for an offset such as -03:00 make the 25 required. The older form is a plain
    // 19-character date and time and is optional.
    if (V300())
        Field(T::Texto, "#04", "dhTrem", 25, 25, 1, DateTimeWithZone(f.dhTrem, f.dhTremOffset),
              "Data e Hora de liberação do Trem na origem");
    else
        Field(T::DataHora, "#04", "dhTrem", 19, 19, 0, f.dhTrem, "Data e Hora de liberação do Trem na origem");
    Field(T::Texto, "#05", "xOri", 1, 3, 1, f.xOri, "Origem do Trem");
    Field(T::Texto, "#06", "xDest", 1, 3, 1, f.xDest, "Destino do Trem");
    // qVag comes from the model as entered. It is not derived from the wagon list, so code that
    // fills f.vag has to set it too.
    Field(T::Inteiro, "#07", "qVag", 1, 3, 1, f.qVag, "Quantidade de vagões carregados");
    Close("trem");
    for (int i = 0; i < f.vag.Count(); ++i) {
        const TvagCollectionItem& v = f.vag.Items(i);
        Group("vag", "#08");
        // The two weights and the wagon type come ahead of the series number, so this block has to
        // stay before serie to keep the element order.
        if (from3) {
            Field(T::Dec3, "#09", "pesoBC", 1, 7, 1, v.pesoBC, "****");
            Field(T::Dec3, "#10", "pesoR", 1, 7, 1, v.pesoR, "****");
            Field(T::Texto, "#11", "tpVag", 1, 3, 0, v.tpVag, "****");
        }
        Field(T::Texto, "#12", "serie", 3, 3, 1, v.serie, "Número de série");
        Field(T::Inteiro, "#13", "nVag", 1, 8, 1, v.nVag, "Número de Identificação do vagão");
        Field(T::Inteiro, "#14", "nSeq", 1, 3, 0, v.nSeq, "Sequência do vagão na composição");
        Field(T::Dec3, "#15", "TU", 1, 7, 1, v.TU, "Tonelada Útil");
        Close("vag");
    }
    CountAlert(f.vag.Count(), 990, "#08", "vag");
    Close("ferrov");
}

}  // namespace qk::mdfe
