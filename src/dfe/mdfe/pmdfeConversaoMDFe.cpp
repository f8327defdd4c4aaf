/*
 * Holds the code tables of the manifest and the converters that read them in both directions. A
 * conversion is a look-up in one constexpr table, so a new code means a new enumeration member and
 * a new row, not new logic. Reading an unknown code yields a fallback member and reports it
 * through ok, which the caller has to check if the difference matters. The unit also registers its
 * event converter under "MDFe" when the program starts, so shared code can find it by model name.
 */
#include "dfe/mdfe/pmdfeConversaoMDFe.h"

#include "dfe/runtime/CodeTable.h"

namespace qk::mdfe {

using codes::Code;
using codes::DescribedCode;
using std::to_array;

namespace {

// The member's numeric value is not its code: emPrestadorServico is 0 but is written "1". Row
// order counts too, since the first row is what an unknown code turns into.
constexpr auto kTpEmitente = to_array<Code<TTipoEmitenteMDFe>>({
    {emPrestadorServico, "1"}, {emCargaPropria, "2"}, {emCTeGlobalizado, "3"}});
constexpr auto kModal = to_array<Code<TModalMDFe>>({
    {mdlRodoviario, "1"}, {mdlAereo, "2"}, {mdlAquaviario, "3"}, {mdlFerroviario, "4"}});
constexpr auto kTpTransp = to_array<Code<TTipoTransportadorMDFe>>({
    {ttNaoInformado, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"}});
constexpr auto kRspSeguro = to_array<DescribedCode<TResponsavelSeguroMDFe>>({
    {rsEmitente, "1", "EMITENTE"}, {rsTomadorServico, "2", "TOMADOR SERVICO"}});
// A row here carries a second text for people; the middle column is the one written to and read
// from the layout. The leading zero belongs to the code, as in "01".
constexpr auto kTpCarga = to_array<DescribedCode<TTipoCargaMDFe>>({
    {tcGranelSolido, "01", "Granel sólido"},
    {tcGranelLiquido, "02", "Granel líquido"},
    {tcFrigorificada, "03", "Frigorificada"},
    {tcConteinerizada, "04", "Conteinerizada"},
    {tcCargaGeral, "05", "Carga Geral"},
    {tcNeogranel, "06", "Neogranel"},
    {tcPerigosaGranelSolido, "07", "Perigosa (granel sólido)"},
    {tcPerigosaGranelLiquido, "08", "Perigosa (granel líquido)"},
    {tcPerigosaFrigorificada, "09", "Perigosa (carga frigorificada)"},
    {tcPerigosaConteinerizada, "10", "Perigosa (conteinerizada)"},
    {tcPerigosaCargaGeral, "11", "Perigosa (carga geral)"}});
constexpr auto kIndPag = to_array<Code<TIndPagMDFe>>({{ipgVista, "0"}, {ipgPrazo, "1"}});
// The codes are not consecutive: tcpOutros is the fourth member but its code is "99", so a cast
// between number and member would go wrong.
constexpr auto kTpComp = to_array<Code<TTipoComponenteMDFe>>({
    {tcpValePedagio, "01"}, {tcpImpostos, "02"}, {tcpDespesas, "03"}, {tcpOutros, "99"}});
constexpr auto kIndAltoDesemp = to_array<Code<TIndAltoDesempMDFe>>({{iadSim, "1"}, {iadNaoInformado, ""}});
constexpr auto kTpValePed = to_array<Code<TTipoValePedagioMDFe>>({
    {tvpNenhum, ""}, {tvp01, "01"}, {tvp02, "02"}, {tvp03, "03"}});
// The gaps in the codes make position and code differ: ccv10 is member 6 and is written "10".
constexpr auto kCategCombVeic = to_array<Code<TCategCombVeicMDFe>>({
    {ccvNenhuma, ""}, {ccv02, "02"}, {ccv04, "04"}, {ccv06, "06"}, {ccv07, "07"}, {ccv08, "08"},
    {ccv10, "10"}, {ccv11, "11"}, {ccv12, "12"}, {ccv13, "13"}, {ccv14, "14"}});
constexpr auto kTpAntecip = to_array<Code<TTipoAntecipacaoMDFe>>({
    {tanNenhum, ""}, {tan0, "0"}, {tan1, "1"}, {tan2, "2"}});

// Ties a layout to its service name and to the schema of its request, so the three cannot drift
// apart in separate tables.
struct ServiceRow {
    TLayOutMDFe value;
    std::string_view code;
    TSchemaMDFe schema;
};
// Service names are searched as keys and must stay unique. Schemas may repeat: both reception
// layouts use schMDFe, so a schema alone does not identify its layout.
constexpr auto kServicos = to_array<ServiceRow>({
    {lmRecepcao, "MDFeRecepcao", schMDFe},
    {lmRetRecepcao, "MDFeRetRecepcao", schconsReciMDFe},
    {lmConsulta, "MDFeConsultaProtocolo", schconsSitMDFe},
    {lmStatusServico, "MDFeStatusServico", schconsStatServMDFe},
    {lmEvento, "RecepcaoEvento", schEventoMDFe},
    {lmConsNaoEnc, "MDFeConsNaoEnc", schconsMDFeNaoEnc},
    {lmDistDFeInt, "MDFeDistDFeInt", schdistDFeInt},
    {lmRecepcaoSinc, "MDFeRecepcaoSinc", schMDFe}});

// The schema members by their names without "sch".
constexpr auto kSchemas = to_array<Code<TSchemaMDFe>>({
    {schErro, "Erro"}, {schMDFe, "MDFe"}, {schEventoMDFe, "EventoMDFe"}, {schconsReciMDFe, "consReciMDFe"},
    {schconsSitMDFe, "consSitMDFe"}, {schconsStatServMDFe, "consStatServMDFe"},
    {schmdfeModalAereo, "mdfeModalAereo"}, {schmdfeModalAquaviario, "mdfeModalAquaviario"},
    {schmdfeModalFerroviario, "mdfeModalFerroviario"}, {schmdfeModalRodoviario, "mdfeModalRodoviario"},
    {schevCancMDFe, "evCancMDFe"}, {schevEncMDFe, "evEncMDFe"}, {schevIncCondutorMDFe, "evIncCondutorMDFe"},
    {schdistDFeInt, "distDFeInt"}, {schconsMDFeNaoEnc, "consMDFeNaoEnc"},
    {schevInclusaoDFeMDFe, "evInclusaoDFeMDFe"}, {schevPagtoOperMDFe, "evPagtoOperMDFe"},
    {schevConfirmaServMDFe, "evConfirmaServMDFe"}, {schevAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe"}});

// Keeps the written form and the number of a version side by side, for ModalVersaoToStr and the
// conversions to and from double.
struct VersionRow {
    TVersaoMDFe value;
    std::string_view code;  // the versaoModal text
    double number;
};
constexpr auto kVersoes = to_array<VersionRow>({{ve100, "1.00", 1.0}, {ve300, "3.00", 3.0}});

// Searched in this order; the first row is the member of an unknown code.
constexpr auto kEventos = to_array<Code<TpcnTipoEvento>>({
    {teNaoMapeado, "-99999"}, {teCancelamento, "110111"}, {teEncerramento, "110112"},
    {teInclusaoCondutor, "110114"}, {teEvento110115, "110115"}, {teEvento110116, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"}, {teEvento110117, "110117"},
    {teEvento110118, "110118"}});

// Registered when the program starts; the converters' unit is always linked
// in with the model, so the registry knows "MDFe" before anyone asks.
[[maybe_unused]] const bool kRegistered = (RegisterMDFeEventConverter(), true);

}  // namespace

// Each line makes both directions of one conversion from the same table, so a row added there
// serves writing and reading at once. The names and the type must match the declarations in the
// header.
QK_CODE_PAIR(TpEmitenteToStr, StrToTpEmitente, TTipoEmitenteMDFe, kTpEmitente)
QK_CODE_PAIR(ModalToStr, StrToModal, TModalMDFe, kModal)
QK_CODE_PAIR(TpTranspToStr, StrToTpTransp, TTipoTransportadorMDFe, kTpTransp)
QK_CODE_PAIR(RspSeguroToStr, StrToRspSeguro, TResponsavelSeguroMDFe, kRspSeguro)
QK_CODE_PAIR(TpCargaToStr, StrToTpCarga, TTipoCargaMDFe, kTpCarga)
QK_CODE_PAIR(IndPagToStr, StrToIndPag, TIndPagMDFe, kIndPag)
QK_CODE_PAIR(TpCompToStr, StrToTpComp, TTipoComponenteMDFe, kTpComp)
QK_CODE_PAIR(IndAltoDesempToStr, StrToIndAltoDesemp, TIndAltoDesempMDFe, kIndAltoDesemp)
QK_CODE_PAIR(TpValePedToStr, StrToTpValePed, TTipoValePedagioMDFe, kTpValePed)
QK_CODE_PAIR(CategCombVeicToStr, StrToCategCombVeic, TCategCombVeicMDFe, kCategCombVeic)
QK_CODE_PAIR(TpAntecipToStr, StrToTpAntecip, TTipoAntecipacaoMDFe, kTpAntecip)

std::string RspSeguroToDescription(TResponsavelSeguroMDFe v) { return codes::DescriptionOf(v, kRspSeguro); }
std::string TpCargaToDescription(TTipoCargaMDFe v) { return codes::DescriptionOf(v, kTpCarga); }

// Gives the name the service look-ups use as their key; lmEvento, for example, gives
// "RecepcaoEvento".
std::string LayOutToServico(TLayOutMDFe v) { return codes::EnumToStr(v, kServicos); }
// The way back from the name; the component's schema look-up relies on ok to answer an empty name
// for a service that is not in the table.
TLayOutMDFe ServicoToLayOut(bool& ok, std::string_view service) { return codes::StrToEnum(ok, service, kServicos); }
// Reads the schema column of the same rows: lmConsulta gives schconsSitMDFe, which SchemaMDFeToStr
// then writes as "consSitMDFe".
TSchemaMDFe LayOutToSchema(TLayOutMDFe v) { return codes::Column(v, kServicos, &ServiceRow::schema, schErro); }
std::string SchemaMDFeToStr(TSchemaMDFe v) { return codes::EnumToStr(v, kSchemas); }

double VersaoMDFeToDbl(TVersaoMDFe v) { return codes::Column(v, kVersoes, &VersionRow::number, 0.0); }

// The exact comparison of doubles works because 1.0 and 3.0 have exact binary forms. 3.0 gives
// ve300 with ok true; 2.0 matches no row and gives ve100 with ok false, so the result alone cannot
// tell it from a real 1.0.
TVersaoMDFe DblToVersaoMDFe(bool& ok, double version) {
    for (const VersionRow& row : kVersoes)
        if (row.number == version) {
            ok = true;
            return row.value;
        }
    ok = false;
    return ve100;
}

std::string ModalVersaoToStr(TVersaoMDFe v, TModalMDFe modal) {
    // Relies on mdlFerroviario being the last member: a larger value, possible through a cast,
    // gives an empty text. Below that limit the modal has no influence, so ve300 gives "3.00" for
    // the four of them.
    if (modal > mdlFerroviario) return {};
    return codes::EnumToStr(v, kVersoes);
}

// Its signature is the one the shared registry stores, so changing it breaks the registration
// below.
TpcnTipoEvento StrToTpEventoMDFe(bool& ok, std::string_view code) { return codes::StrToEnum(ok, code, kEventos); }

// Also called by the initialiser of kRegistered, before main. The table it leads to is constexpr
// and so is ready by then, whatever the order of the other initialisers.
void RegisterMDFeEventConverter() { pcnConversao::RegisterStrToTpEventoDFe(&StrToTpEventoMDFe, "MDFe"); }

}  // namespace qk::mdfe
