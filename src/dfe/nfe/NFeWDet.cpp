// The items: det with prod and its specific groups, and the imposto selector.

#include "dfe/nfe/NFeW.h"
#include "dfe/nfe/NFeWidths.h"

#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk {

using T = TipoCampo;
namespace Msg = GeradorMsg;

namespace {

// Turns the item list of the note into det groups, one per item in list order, and records alerts
// for values that break a rule while the writing goes on. WriteDet opens the group and hands the
// item index to WriteProd and WriteImposto, which pass it down to the writers of the nested
// groups. Each helper looks its data up again through NFe.Det, so the index must stay valid and
// the list must not change during the walk. The order of the calls is the order of the elements in
// the XML. Values are mostly just read, but WriteProd may fill in the barcode fields of the note
// itself.
constexpr std::string_view kHomologacaoProd = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
// Description passed with the count alerts of the items and of the groups that repeat inside an
// item.
constexpr std::string_view kNumeroItem = "Numero do item";
// The cProdANP value for which WriteComb adds pGLP, pGNn, pGNi and vPart from layout 4.00 on.
constexpr int kGlpProduct = 210203001;

}  // namespace

// A code of six characters passes only when it is exactly "ISENTO"; other lengths are left to the
// size limits WriteMed gives the field, 6 to 13. So "ISENTO" and a 13-character code return true
// and "123456" returns false, while "123" returns true here although it is below the field's
// minimum.
bool TNFeW::IsValidAnvisaCode(std::string_view code) { return Utf8Length(code) != 6 || code == "ISENTO"; }

// Writes the items in list order and checks their number once, after the loop. An item past the
// limit is therefore still written, and the excess shows up as an alert.
void TNFeW::WriteDet() {
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TDetCollectionItem& det = NFe.Det.Items(i);
        // The attribute is part of the text given to Group, while Close below takes the bare
        // element name. The number comes from the item's own nItem, not from the loop index, so
        // gaps or repeats in nItem reach the XML as they are.
        Group("det nItem=\"" + IntToStr(det.Prod.nItem) + "\"", "H01");
        WriteProd(i);
        WriteImposto(i);
        // The decision is made here and not in WriteImpostoDevol: a pDevol of zero or less leaves
        // the group out.
        if (det.pDevol > Money()) WriteImpostoDevol(i);
        // infAdProd belongs directly to det, so the level id is set back to that of det after the
        // nested groups have been written.
        Gerador.IDNivel = "H01";
        Field(T::Texto, "V01", "infAdProd", 1, 500, 0, det.infAdProd, "Informações adicionais do Produto");
        WriteObsItem(i);
        Close("det");
    }
    CountAlert(NFe.Det.Count(), 990, "H02", "nItem", kNumeroItem);
}

// Writes prod in the layout's order, with the nested groups called at the place where their
// elements belong. Checks that go beyond size and presence follow the field they concern, so the
// value is written first and the alert is added to it.
void TNFeW::WriteProd(int i) {
    // A non-const reference on purpose: the default for cEAN and cEANTrib is stored in the note,
    // so code that reads the note after writing sees the same value as the XML.
    TProd& prod = NFe.Det.Items(i).Prod;
    const bool v400 = From(4.00);
    // Shared by cEAN and cEANTrib, which differ in id, tag and description. ValidateGTIN returns
    // the error text, and an empty string means the value passed; values for which GtinGiven is
    // false are not checked at all.
    auto gtinCheck = [this](std::string_view value, std::string_view id, std::string_view tag,
                            std::string_view description) {
        if (!GtinGiven(value)) return;
        const std::string error = ValidateGTIN(value);
        if (!error.empty()) Alert(id, tag, error, description);
    };

    Group("prod", "I01");
    Field(T::Texto, "I02", "cProd", 1, 60, 1, prod.cProd, "Código do produto ou serviço");
    // the writer's rule for a note it builds; a read one keeps what it had
    if (v400 && Trim(prod.cEAN).empty() && !prod.cEANLido) prod.cEAN = kSemGtin;
    // Required but with a minimum size of 0, which leaves room for the empty cEAN that a read note
    // may keep.
    Field(T::Texto, "I03", "cEAN", 0, 14, 1, prod.cEAN, "Código de Barra do Item");
    gtinCheck(Trim(prod.cEAN), "I03", "cEAN", "Código de Barra do Item");
    Field(T::Texto, "I03a", "cBarra", 3, 30, 0, prod.cBarra, "Código de Barras próprio ou de terceiros");
    // A model 65 note in the homologation environment carries the fixed text as the description of
    // item number 1. The test is on nItem, not on the list position, and prod.xProd itself stays
    // unchanged. Item 2 of the same note keeps its own description.
    const bool homologationFirst = NFe.Ide.modelo == 65 && NFe.Ide.tpAmb == taHomologacao && prod.nItem == 1;
    Field(T::Texto, "I04", "xProd", 1, NFeWidths::DescricaoProduto, 1, homologationFirst ? std::string(kHomologacaoProd) : prod.xProd,
          "Descrição do Produto ou Serviço");
    Field(T::Texto, "I05", "NCM", 2, 8, From(2.00) ? 1 : 0, prod.NCM, "Código NCM");
    // The size limits of 2 to 8 would let lengths in between through, so the digits are counted
    // separately. "84713012" has 8 and "00" has 2, and both pass; "8471" has 4 and raises the
    // alert, as does an empty code with 0.
    if (const std::size_t n = OnlyDigits(prod.NCM).size(); n != 2 && n != 8)
        Alert("I05", "NCM", Msg::ConteudoInvalido, "Código NCM");
    WriteNVE(i);
    const std::string cest = OnlyDigits(prod.CEST);
    // Before 4.00 CEST stands alone and optional, under a different id. From 4.00 on it leads a
    // small set of fields, and cBenef is written after it.
    if (!v400) {
        Field(T::Texto, "I05w", "CEST", 7, 7, 0, cest, "Código Identificador da Substitução Tributária");
    } else {
        // indEscala and CNPJFab qualify the CEST, so without a CEST they are left out even when
        // the item has values for them.
        if (!cest.empty()) {
            Field(T::Texto, "I05c", "CEST", 7, 7, 1, cest, "Código Identificador da Substitução Tributária");
            Field(T::Texto, "I05d", "indEscala", 1, 1, 0, pcnConversaoNFe::IndEscalaToStr(prod.indEscala),
                  "Indicador de Escala de Produção");
            Field(T::Texto, "I05e", "CNPJFab", 14, 14, 0, prod.CNPJFab, "CNPJ do Fabricante da Mercadoria");
        }
        // An empty cBenef a read document carried is written again as it was.
        const bool emptyRead = prod.cBenefLido && Trim(prod.cBenef).empty();
        // Three cases meet here. A cBenef that was not read is optional with a minimum of 8; one
        // read with content is required with the same minimum; one read as empty is required with
        // a minimum of 0, so the empty element survives a round trip.
        Field(T::Texto, "I05f", "cBenef", emptyRead ? 0 : 8, 10, prod.cBenefLido ? 1 : 0, prod.cBenef,
              "Código de Benefício Fiscal na UF aplicado ao item");
    }
    Field(T::Texto, "I06", "EXTIPI", 2, 3, 0, prod.EXTIPI, "EX_TIPI");
    Field(T::Digitos, "I08", "CFOP", 4, 4, 1, OnlyDigits(prod.CFOP), "CFOP");
    Field(T::Texto, "I09", "uCom", 1, 6, 1, prod.uCom, "Unidade Comercial");
    // The maximum size is the whole digits allowed plus the 4 decimal places of Dec4, so the
    // constant and the type have to change together.
    Field(T::Dec4, "I10", "qCom", 0, NFeWidths::InteirosQuantidade + 4, 1, prod.qCom, "Quantidade Comercial");
    // Unit prices have ten decimal places from layout 2.00 on and four before. The same type
    // serves vUnCom and vUnTrib, which keeps both prices at one precision.
    const T unitType = From(2.00) ? T::Dec10 : T::Dec4;
    Field(unitType, "I10a", "vUnCom", 0, NFeWidths::InteirosValorUnitario + 10, 1, prod.vUnCom,
          "Valor Unitário de Comercialização");
    Field(T::Dec2, "I11", "vProd", 0, NFeWidths::InteirosValor + 2, 1, prod.vProd,
          "Valor Total Bruto dos Produtos ou Serviços");
    // Same default as for cEAN, but decided on its own: cEAN may be filled in while a cEANTrib
    // that was read as empty stays empty.
    if (v400 && Trim(prod.cEANTrib).empty() && !prod.cEANTribLido) prod.cEANTrib = kSemGtin;
    Field(T::Texto, "I12", "cEANTrib", 0, 14, 1, prod.cEANTrib, "Código de Barra do Item Tributação");
    gtinCheck(Trim(prod.cEANTrib), "I12", "cEANTrib", "Código de Barra do Item Tributação");
    Field(T::Texto, "I12a", "cBarraTrib", 3, 30, 0, prod.cBarraTrib,
          "Código de Barras próprio ou de terceiros (Tributação)");
    Field(T::Texto, "I13", "uTrib", 1, 6, 1, prod.uTrib, "Unidade Tributável");
    Field(T::Dec4, "I14", "qTrib", 0, 15, 1, prod.qTrib, "Quantidade Tributável");
    Field(unitType, "I14a", "vUnTrib", 0, 21, 1, prod.vUnTrib, "Valor unitário de Tributação");
    Field(T::Dec2, "I15", "vFrete", 0, 15, 0, prod.vFrete, "Valor Total do Frete");
    Field(T::Dec2, "I16", "vSeg", 0, 15, 0, prod.vSeg, "Valor Total do Seguro");
    Field(T::Dec2, "I17", "vDesc", 0, 15, 0, prod.vDesc, "Valor do desconto");
    Field(T::Dec2, "I17a", "vOutro", 0, 15, 0, prod.vOutro, "Outras Despesas Acessórias");
    if (From(2.00))
        Field(T::Texto, "I17b", "indTot", 1, 1, 1, pcnConversao::IndTotToStr(prod.indTot),
              "Indicador de soma no total da NFe");
    WriteDI(i);
    WriteDetExport(i);
    Field(T::Texto, "I30", "xPed", 1, 15, 0, prod.xPed, "Pedido");
    Field(T::Texto, "I31", "nItemPed", 1, 6, 0, OnlyDigits(prod.nItemPed), "Item do Pedido de Compra da DI – adição");
    Field(T::Texto, "I70", "nFCI", 36, 36, 0, prod.nFCI, "Número de Controle da FCI");
    // Batch data has its own group from 4.00 on. In older layouts WriteMed writes the batch fields
    // inside med instead.
    if (v400) WriteRastro(i);
    WriteVeicProd(i);
    WriteMed(i);
    WriteArma(i);
    WriteComb(i);
    Field(T::Texto, "L109", "nRECOPI", 20, 20, 0, prod.nRECOPI, "Número do RECOPI");
    // The number is optional, so validity is tested only when there is one; an empty nRECOPI
    // raises no alert from this check.
    if (!prod.nRECOPI.empty() && !QkDFeUtil::IsValidRecopi(prod.nRECOPI))
        Alert("L109", "nRECOPI", Msg::ConteudoInvalido, "Número do RECOPI");
    Close("prod");
}

// Writes one NVE element per entry directly inside prod, without a group around them. An invalid
// entry is still written, with its alert beside it, and the count is compared with 8 after the
// loop.
void TNFeW::WriteNVE(int i) {
    const TNVECollection& list = NFe.Det.Items(i).Prod.NVE;
    constexpr std::string_view description = "Nomenclatura de Valor Aduaneiro e Estatística";
    for (int n = 0; n < list.Count(); ++n) {
        const std::string& nve = list.Items(n).NVE;
        Field(T::Texto, "I05a", "NVE", 6, 6, 0, nve, description);
        if (!QkDFeUtil::IsValidNve(nve)) Alert("I05a", "NVE", Msg::ConteudoInvalido, description);
    }
    CountAlert(list.Count(), 8, "I05a", "NVE", kNumeroItem);
}

// Writes the import declarations of an item. Each DI contains its own adi groups, so WriteAdi gets
// both the item index and the declaration index and must be called before the DI is closed.
void TNFeW::WriteDI(int i) {
    const TDICollection& list = NFe.Det.Items(i).Prod.DI;
    for (int n = 0; n < list.Count(); ++n) {
        const TDICollectionItem& di = list.Items(n);
        Group("DI", "I18");
        Field(T::Texto, "I19", "nDI", 1, 15, 1, di.nDI, "Numero do Documento de Importação DI/DSI/DA");
        Field(T::Data, "I20", "dDI", 10, 10, 1, di.dDI, "Data de registro da DI/DSI/DA");
        Field(T::Texto, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço");
        Field(T::Texto, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        if (!pcnAuxiliar::IsValidUFOrEX(di.UFDesemb))
            Alert("I22", "UFDesemb", Msg::ConteudoInvalido, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        Field(T::Data, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
        if (From(3.00)) {
            Field(T::Texto, "I23a", "tpViaTransp", 1, 2, 1, pcnConversao::TipoViaTranspToStr(di.tpViaTransp),
                  "Via de Transporte Internacional");
            // vAFRMM is required only for transport type tpViaTransp1, where a zero amount is
            // written too. For the other types it is an optional amount.
            Field(T::Dec2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == tpViaTransp1 ? 1 : 0, di.vAFRMM,
                  "Valor da AFRMM");
            Field(T::Texto, "I23c", "tpIntermedio", 1, 1, 1, pcnConversao::TipoIntermedioToStr(di.tpIntermedio),
                  "Forma de Importação");
            Field(T::Texto, "I23d", "CNPJ", 14, 14, 0, di.CNPJ, "CNPJ(MF)");
            Field(T::Texto, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF");
            // UFTerceiro is optional, so an empty one is accepted here, whereas UFDesemb above is
            // required and checked without that exception.
            if (!di.UFTerceiro.empty() && !pcnAuxiliar::IsValidUFOrEX(di.UFTerceiro))
                Alert("I23e", "UFTerceiro", Msg::ConteudoInvalido, "Sigla da UF");
        }
        Field(T::Texto, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
        WriteAdi(i, n);
        Close("DI");
    }
    CountAlert(list.Count(), 100, "I18", "DI", kNumeroItem);
}

// Writes the adi groups of one declaration; di is the position in the DI list of item i, and both
// indexes must exist. The limit of 999 applies to each declaration separately, not to the item as
// a whole.
void TNFeW::WriteAdi(int i, int di) {
    const TAdiCollection& list = NFe.Det.Items(i).Prod.DI.Items(di).adi;
    for (int n = 0; n < list.Count(); ++n) {
        const TAdiCollectionItem& adi = list.Items(n);
        Group("adi", "I25");
        Field(T::Inteiro, "I26", "nAdicao", 1, 3, 0, adi.nAdicao, "Numero da Adição");
        Field(T::Inteiro, "I27", "nSeqAdic", 1, 5, 1, adi.nSeqAdic, "Numero seqüencial do item dentro da adição");
        Field(T::Texto, "I28", "cFabricante", 1, 60, 1, adi.cFabricante, "Fabricante");
        Field(T::Dec2, "I29", "vDescDI", 0, 15, 0, adi.vDescDI, "Valor do desconto do item da DI – adição");
        Field(T::Texto, "I29a", "nDraw", 1, 20, 0, adi.nDraw, "Número do Drawback");
        if (!adi.nDraw.empty() && !QkDFeUtil::IsValidDrawback(adi.nDraw))
            Alert("I29a", "nDraw", Msg::ConteudoInvalido, "Número do Drawback");
        Close("adi");
    }
    CountAlert(list.Count(), 999, "I25", "adi", kNumeroItem);
}

// Writes the export details of an item. nDraw may stand alone, so a detExport without exportInd is
// possible.
void TNFeW::WriteDetExport(int i) {
    const TdetExportCollection& list = NFe.Det.Items(i).Prod.detExport;
    for (int n = 0; n < list.Count(); ++n) {
        const TdetExportCollectionItem& e = list.Items(n);
        Group("detExport", "I50");
        Field(T::Texto, "I51", "nDraw", 1, 20, 0, e.nDraw, "Número do Drawback");
        if (!e.nDraw.empty() && !QkDFeUtil::IsValidDrawback(e.nDraw))
            Alert("I51", "nDraw", Msg::ConteudoInvalido, "Número do Drawback");
        // Either nRE or chNFe is enough to open exportInd, but once it is open both values are
        // checked. An entry with only one of them therefore has the other validated as an empty
        // text.
        if (!e.nRE.empty() || !e.chNFe.empty()) {
            Group("exportInd", "I52");
            Field(T::Texto, "I53", "nRE", 0, 12, 1, e.nRE, "Número do Registro de Exportação");
            if (!QkDFeUtil::IsValidExportRegistration(e.nRE))
                Alert("I53", "nRE", Msg::ConteudoInvalido, "Número do Registro de Exportação");
            // Punctuation and blanks are removed first, so a key typed in groups of digits is
            // written and checked as its bare 44 digits.
            const std::string key = OnlyDigits(e.chNFe);
            Field(T::Digitos, "I54", "chNFe", 44, 44, 1, key, "Chave de acesso das NF-e referenciadas");
            if (!pcnAuxiliar::IsValidAccessKey(key))
                Alert("I54", "chNFe", Msg::ConteudoInvalido, "Chave de acesso das NF-e referenciadas");
            Field(T::Dec4, "I55", "qExport", 0, 15, 1, e.qExport, "Qtde Exportada");
            Close("exportInd");
        }
        Close("detExport");
    }
    CountAlert(list.Count(), 500, "I50", "detExport", kNumeroItem);
}

void TNFeW::WriteRastro(int i) {
    const TRastroCollection& list = NFe.Det.Items(i).Prod.rastro;
    for (int n = 0; n < list.Count(); ++n) {
        const TRastroCollectionItem& r = list.Items(n);
        Group("rastro", "I80");
        Field(T::Texto, "I81", "nLote", 1, 20, 1, r.nLote, "Número do Lote do medicamento");
        Field(T::Dec3, "I82", "qLote", 0, 11, 1, r.qLote, "Quantidade de produto no Lote do medicamento");
        Field(T::Data, "I83", "dFab", 10, 10, 1, r.dFab, "Data de fabricação");
        Field(T::Data, "I84", "dVal", 10, 10, 1, r.dVal, "Data de validade");
        Field(T::Texto, "I85", "cAgreg", 1, 20, 0, r.cAgreg, "Código de Agregação");
        Close("rastro");
    }
    CountAlert(list.Count(), 500, "I80", "rastro", kNumeroItem);
}

// The chassis decides whether the item is a vehicle: with a blank chassi nothing is written,
// whatever the other fields hold. Once the group is open its fields are required, so incomplete
// vehicle data is not silently dropped.
void TNFeW::WriteVeicProd(int i) {
    const TveicProd& v = NFe.Det.Items(i).Prod.veicProd;
    if (Trim(v.chassi).empty()) return;
    const bool v200 = From(2.00);
    Group("veicProd", "J01");
    Field(T::Texto, "J02", "tpOp", 1, 1, 1, pcnConversaoNFe::TpOpToStr(v.tpOp), "Tipo da operação");
    Field(T::Texto, "J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
    Field(T::Texto, "J04", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo");
    Field(T::Texto, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
    Field(T::Texto, "J06", "pot", 1, 4, 1, v.pot, "Potência Motor");
    // The published schemas of every layout name these elements cilin and
    // CMT; other names would have every vehicle note rejected.
    Field(T::Texto, "J07", "cilin", 1, 4, 1, v.cilin, "Cilindradas");
    Field(T::Texto, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)");
    Field(T::Texto, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)");
    Field(T::Texto, "J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série");
    Field(T::Texto, "J11", "tpComb", 2, 2, 1, v.tpComb, "Tipo de combustível");
    Field(T::Texto, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor");
    Field(T::Texto, "J13", "CMT", 1, 9, 1, v.CMT, "Capacidade Máxima de Tração");
    Field(T::Texto, "J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos");
    Field(T::Inteiro, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
    Field(T::Inteiro, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
    Field(T::Texto, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura");
    Field(T::Inteiro, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
    Field(T::Inteiro, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
    Field(T::Texto, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
    Field(T::Texto, "J22", "condVeic", 0, 1, 1, pcnConversaoNFe::CondVeicToStr(v.condVeic), "Condições do Veículo");
    Field(T::Texto, "J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo");
    if (v200) {
        Field(T::Texto, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN, "Código da Cor DENATRAN");
        Field(T::Inteiro, "J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação");
        Field(T::Inteiro, "J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
    }
    Close("veicProd");
}

// Writes the medicine data in one of two shapes. From 4.00 on it is the ANVISA code with an
// optional exemption reason, and before that the batch, quantity and dates. vPMC closes the group
// in both.
void TNFeW::WriteMed(int i) {
    const TmedCollection& list = NFe.Det.Items(i).Prod.med;
    const bool v400 = From(4.00);
    for (int n = 0; n < list.Count(); ++n) {
        const TmedCollectionItem& m = list.Items(n);
        Group("med", "K01");
        if (v400) {
            Field(T::Texto, "K01a", "cProdANVISA", 6, 13, 1, m.cProdANVISA, "Código de Produto da ANVISA");
            if (!IsValidAnvisaCode(m.cProdANVISA))
                Alert("K01a", "cProdANVISA", "Valor inválido.", "Código de Produto da ANVISA");
            Field(T::Texto, "K01b", "xMotivoIsencao", 1, 255, 0, m.xMotivoIsencao, "Código de Produto da ANVISA");
        } else {
            Field(T::Texto, "K02", "nLote", 1, 20, 1, m.nLote, "Número do Lote do medicamento");
            Field(T::Dec3, "K03", "qLote", 0, 11, 1, m.qLote, "Quantidade de produto no Lote do medicamento");
            Field(T::Data, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
            Field(T::Data, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
        }
        Field(T::Dec2, "K06", "vPMC", 0, 15, 1, m.vPMC, "Preço Máximo ao Consumidor");
        Close("med");
    }
    // The limit depends on the layout: from 4.00 on a second med in the same item already raises
    // the alert, while older layouts allow 500.
    CountAlert(list.Count(), v400 ? 1 : 500, "K01", "med", kNumeroItem);
}

void TNFeW::WriteArma(int i) {
    const TarmaCollection& list = NFe.Det.Items(i).Prod.arma;
    for (int n = 0; n < list.Count(); ++n) {
        const TarmaCollectionItem& a = list.Items(n);
        Group("arma", "L01");
        Field(T::Texto, "L02", "tpArma", 1, 1, 1, pcnConversaoNFe::TpArmaToStr(a.tpArma),
              "Indicador do tipo de arma de fogo");
        Field(T::Texto, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
        Field(T::Texto, "L04", "nCano", 1, 15, 1, a.nCano, "Numero de série do cano");
        Field(T::Texto, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
        Close("arma");
    }
    CountAlert(list.Count(), 500, "L01", "arma", kNumeroItem);
}

// Writes the fuel data of an item, which counts as fuel only when cProdANP is above zero. The
// layout then decides between pMixGN and the description with its shares, and the end of the group
// has a newer and an older form.
void TNFeW::WriteComb(int i) {
    const TComb& c = NFe.Det.Items(i).Prod.comb;
    if (c.cProdANP <= 0) return;
    Group("comb", "L01");
    Field(T::Inteiro, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
    if (!From(4.00)) Field(T::Dec4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN, "Percentual de Gás Natural");
    if (From(4.00)) {
        Field(T::Texto, "LA03", "descANP", 2, 95, 1, c.descANP, "Descrição do produto conforme ANP");
        if (c.cProdANP == kGlpProduct) {
            // A share of exactly 100 is written with two places and may be left out.
            auto share = [this](std::string_view id, std::string_view tag, Money value, std::string_view desc) {
                // The comparison is exact: 100 gives an optional field with two places, while
                // 99.9999 or 0 gives a required field with four.
                const bool whole = value == Money::FromInt(100);
                Field(whole ? T::Dec2 : T::Dec4, id, tag, 1, 7, whole ? 0 : 1, value, desc);
            };
            share("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
            share("LA03b", "pGNn", c.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
            share("LA03c", "pGNi", c.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
            Field(T::Dec2, "LA03d", "vPart", 1, 15, 1, c.vPart, "Valor de partida");
        }
    }
    if (!Trim(c.CODIF).empty())
        Field(T::Digitos, "L103", "CODIF", 0, 21, 1, c.CODIF, "Código de autorização / registro do CODIF");
    if (!c.qTemp.IsZero())
        Field(T::Dec4, "L104", "qTemp", 1, 16, 1, c.qTemp, "Quantidade de combustível faturada à temperatura ambiente.");
    // These amounts belong to the three ICMS groups of the older form. One of them above zero is
    // enough to select that form, and it matters only below layout 2.00.
    const bool oldAmounts = c.ICMSComb.vBCICMS > Money() || c.ICMSComb.vICMS > Money() ||
                            c.ICMSComb.vBCICMSST > Money() || c.ICMSComb.vICMSST > Money() ||
                            c.ICMSInter.vBCICMSSTDest > Money() || c.ICMSInter.vICMSSTDest > Money() ||
                            c.ICMSCons.vBCICMSSTCons > Money() || c.ICMSCons.vICMSSTCons > Money();
    // In the newer form UFCons stands directly in comb, before CIDE. In the older form CIDE comes
    // first and UFCons moves into ICMSCons. A 1.10 note with all eight amounts at zero takes the
    // first branch, and the same note with vICMSSTCons of 5.00 takes the second.
    if (From(2.00) || !oldAmounts) {
        Field(T::Texto, "L120", "UFCons", 2, 2, 1, c.UFCons, "Sigla da UF de consumo");
        if (!pcnAuxiliar::IsValidUFOrEX(c.UFCons)) Alert("L120", "UFcons", Msg::ConteudoInvalido, "Sigla da UF de consumo");
        WriteCIDE(i);
        // Pump readings are written only with a nozzle number above zero. WriteEncerrante has no
        // test of its own, so it relies on this one.
        if (c.encerrante.nBico > 0) WriteEncerrante(i);
    } else {
        WriteCIDE(i);
        // ICMSComb is written without a condition once the older form is chosen. If just
        // vICMSSTCons is filled, it goes out with four zero amounts, ICMSInter is skipped and
        // ICMSCons follows.
        WriteICMSComb(i);
        WriteICMSInter(i);
        WriteICMSCons(i);
    }
    Close("comb");
}

void TNFeW::WriteCIDE(int i) {
    const TCIDE& c = NFe.Det.Items(i).Prod.comb.CIDE;
    // One positive value is enough to open the group, and the other two are then written as well,
    // even at zero. Negative values alone do not open it.
    if (!(c.qBCProd > Money() || c.vAliqProd > Money() || c.vCIDE > Money())) return;
    Group("CIDE", "L105");
    Field(T::Dec4, "L106", "qBCProd", 1, 16, 1, c.qBCProd, "BC da CIDE");
    Field(T::Dec4, "L107", "vAliqProd", 1, 15, 1, c.vAliqProd, "Valor da alíquota (em reais)");
    Field(T::Dec2, "L108", "vCIDE", 1, 15, 1, c.vCIDE, "Valor da CIDE");
    Close("CIDE");
}

void TNFeW::WriteEncerrante(int i) {
    const Tencerrante& e = NFe.Det.Items(i).Prod.comb.encerrante;
    Group("encerrante", "LA11");
    Field(T::Inteiro, "LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico");
    Field(T::Inteiro, "LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba");
    Field(T::Inteiro, "LA14", "nTanque", 1, 3, 1, e.nTanque, "Número de identificação do tanque");
    Field(T::Dec3, "LA15", "vEncIni", 1, 15, 1, e.vEncIni, "Valor do Encerrante no início do abastecimento");
    Field(T::Dec3, "LA16", "vEncFin", 1, 15, 1, e.vEncFin, "Valor do Encerrante no final do abastecimento");
    Close("encerrante");
}

void TNFeW::WriteICMSComb(int i) {
    const TICMSComb& c = NFe.Det.Items(i).Prod.comb.ICMSComb;
    Group("ICMSComb", "L109");
    Field(T::Dec2, "L110", "vBCICMS", 1, 15, 1, c.vBCICMS, "BC do ICMS");
    Field(T::Dec2, "L111", "vICMS", 1, 15, 1, c.vICMS, "Valor do ICMS");
    Field(T::Dec2, "L112", "vBCICMSST", 1, 15, 1, c.vBCICMSST, "BC do ICMS ST retido");
    Field(T::Dec2, "L113", "vICMSST", 1, 15, 1, c.vICMSST, "Valor do ICMS Substituição Tributaria");
    Close("ICMSComb");
}

void TNFeW::WriteICMSInter(int i) {
    const TICMSInter& c = NFe.Det.Items(i).Prod.comb.ICMSInter;
    if (!(c.vBCICMSSTDest > Money() || c.vICMSSTDest > Money())) return;
    Group("ICMSInter", "L114");
    Field(T::Dec2, "L115", "vBCICMSSTDest", 1, 15, 1, c.vBCICMSSTDest, "BC do ICMS ST da UF de destino");
    Field(T::Dec2, "L116", "vICMSSTDest", 1, 15, 1, c.vICMSSTDest,
          "Valor do ICMS Substituição Tributaria da UF de Destino");
    Close("ICMSInter");
}

void TNFeW::WriteICMSCons(int i) {
    const TICMSCons& c = NFe.Det.Items(i).Prod.comb.ICMSCons;
    // Unlike ICMSInter, this group also opens on a UFCons without amounts, because in the older
    // form it is the place where that state is written.
    if (!(c.vBCICMSSTCons > Money() || c.vICMSSTCons > Money() || !Trim(c.UFCons).empty())) return;
    Group("ICMSCons", "L117");
    Field(T::Dec2, "L118", "vBCICMSSTCons", 1, 15, 1, c.vBCICMSSTCons, "Valor do ICMS ST da UF de consumo");
    Field(T::Dec2, "L119", "vICMSSTCons", 1, 15, 1, c.vICMSSTCons,
          "Valor do ICMS Substituição Tributaria da UF de Consumo");
    Field(T::Texto, "L120", "UFCons", 2, 2, 1, c.UFCons, "Sigla da UF de consumo");
    if (!pcnAuxiliar::IsValidUFOrEX(c.UFCons)) Alert("L120", "UFcons", Msg::ConteudoInvalido, "Sigla da UF de consumo");
    Close("ICMSCons");
}

// Chooses between the goods and the service taxes of an item, then writes the PIS and COFINS
// groups that both share. The ICMS and ISSQN groups exclude each other, and exactly one of the two
// writers is called per item.
void TNFeW::WriteImposto(int i) {
    const TImposto& imposto = NFe.Det.Items(i).Imposto;
    Group("imposto", "M01");
    Field(T::Dec2, "M02", "vTotTrib", 1, 15, imposto.vTotTribLido ? 1 : 0, imposto.vTotTrib, "Valor Aproximado Total de Tributos");
    // A tax situation marks a service in every layout. A service list code alone does so only
    // above 3.00: the test is strictly greater, so 3.10 qualifies and 3.00 does not, unlike
    // From(3.00), which includes 3.00 itself.
    const bool service = imposto.ISSQN.cSitTrib != cSitTribNenhum ||
                         (NFe.infNFe.GetVersao() > 3.00 + 1e-9 && !imposto.ISSQN.cListServ.empty());
    if (!service) {
        WriteICMS(i);
        WriteIPI(i);
        WriteII(i);
    } else {
        // Services may carry IPI from 3.00 on, and it has to come before ISSQN. Below that layout
        // the IPI values of a service item are not written.
        if (From(3.00)) WriteIPI(i);
        WriteISSQN(i);
    }
    WritePIS(i);
    WritePISST(i);
    WriteCOFINS(i);
    WriteCOFINSST(i);
    // The share percentage opens the group, so the amounts in ICMSUFDest have no effect while
    // pICMSInterPart is zero.
    if (imposto.ICMSUFDest.pICMSInterPart > Money()) WriteICMSUFDest(i);
    Close("imposto");
}

}  // namespace qk
