/*
 * Converts the NF-e enumerations to and from the texts written in the document, the wording shown
 * for them, and the service and schema names used when messages are sent. Nearly everything rests
 * on constant tables in the unnamed namespace, and the public functions are thin lookups that pass
 * a value, a table and sometimes the column wanted to the helpers in codes. A service leads
 * through kServicos to its endpoint name and schema, and the schema leads through kSchemas to a
 * file stem. No mutable state is kept here; RegisterNFeEventConverter alone acts on another
 * module, giving it the event parser.
 */
#include "dfe/nfe/pcnConversaoNFe.h"

#include <cmath>

#include "dfe/runtime/CodeTable.h"
#include "platform/text/Format.h"

namespace qk::pcnConversaoNFe {

using codes::Code;
using codes::DescribedCode;
using std::to_array;

namespace {

// Code and enum value sit in one row, so writing and reading cannot disagree about which text
// belongs to which model.
constexpr auto kModeloDF = to_array<Code<TpcnModeloDF>>({{moNFe, "55"}, {moNFCe, "65"}});

// EnumToStr takes this row type as well as ServiceRow without being told which members to read, so
// the fields value and code must keep their names. The extra number is picked out by member
// pointer.
struct VersionRow {
    TpcnVersaoDF value;
    std::string_view code;
    double number;
};
// The numbers here and the thresholds in DblToVersaoDF belong together: a new layout needs a row
// here and a branch there, or its number will be read back as a neighbouring version.
constexpr auto kVersaoDF = to_array<VersionRow>({
    {ve200, "2.00", 2.0}, {ve300, "3.00", 3.0}, {ve310, "3.10", 3.1}, {ve400, "4.00", 4.0}});

struct QrVersionRow {
    TpcnVersaoQrCode value;
    std::string_view code;
    double number;
};
// Unlike the layout versions, the text is a single digit while the number stays a double: veqr200
// is written "2" and compares as 2.0.
constexpr auto kVersaoQrCode = to_array<QrVersionRow>({
    {veqr000, "0", 0.0}, {veqr100, "1", 1.0}, {veqr200, "2", 2.0}});

constexpr auto kFinNFe = to_array<Code<TpcnFinNFe>>({{finNFe1, "1"}, {finNFe2, "2"}, {finNFe3, "3"}, {finNFe4, "4"}});
constexpr auto kIndIntermed = to_array<Code<TpcnIndIntermed>>({
    {indIntermedNenhum, ""}, {indIntermed0, "0"}, {indIntermed1, "1"}});
constexpr auto kTpAutorizacao = to_array<Code<TpcnTpAutorizacao>>({{tpAutorizacao0, "0"}, {tpAutorizacao1, "1"}});
// The description already starts with the code, so callers show it as it is: tpOp2 gives "2-FAT.
// DIRETO CONS. FINAL".
constexpr auto kTpOp = to_array<DescribedCode<TpcnTpOp>>({
    {tpOp1, "1", "1-VENDA CONCESSIONÁRIA"}, {tpOp2, "2", "2-FAT. DIRETO CONS. FINAL"},
    {tpOp3, "3", "3-VENDA DIRETA"}, {tpOp0, "0", "0-OUTROS"}});
constexpr auto kCondVeic = to_array<DescribedCode<TpcnCondVeic>>({
    {condVeic1, "1", "1-ACABADO"}, {condVeic2, "2", "2-INACABADO"}, {condVeic3, "3", "3-SEMI-ACABADO"}});
constexpr auto kTpArma = to_array<DescribedCode<TpcnTpArma>>({
    {tpArma0, "0", "0-USO PERMITIDO"}, {tpArma1, "1", "1-USO RESTRITO"}});
constexpr auto kIndEscala = to_array<Code<TpcnIndEscala>>({
    {indEscalaS, "S"}, {indEscalaN, "N"}, {indEscalaNenhum, ""}});

// Only the wording depends on the layout. The code is shared, so ModFreteToStr and StrToModFrete
// need no version, while ModFreteToDescricao does.
struct FreightRow {
    TpcnModFrete value;
    std::string_view code;
    std::string_view description;        // layout 4.00
    std::string_view descriptionBefore;  // the layouts before it
};
constexpr auto kModFrete = to_array<FreightRow>({
    {modFrete0, "0", "0 - REMETENTE", "0 - EMITENTE"},
    {modFrete1, "1", "1 - DESTINATARIO", "1 - DEST/REM"},
    {modFrete2, "2", "2 - TERCEIROS", "2 - TERCEIROS"},
    {modFrete3, "3", "3 - PROP/REMT", "3 - PROP/REMT"},
    {modFrete4, "4", "4 - PROP/DEST", "4 - PROP/DEST"},
    {modFrete9, "9", "9 - SEM FRETE", "9 - SEM FRETE"}});
constexpr auto kTpAto = to_array<Code<TpcnTpAto>>({
    {tpAtoNenhum, ""}, {tpAto08, "08"}, {tpAto10, "10"}, {tpAto12, "12"}});

// --- DANFE texts keyed by a number ---------------------------------------------
struct NumberText {
    // The key is a plain int, not an enum, so values outside the table can arrive and
    // NumberDescription has to answer for them.
    int value;
    std::string_view description;
};
// Keys need not be contiguous: 5 to 8 have no row and take the undefined wording, while 0 is a
// real entry.
constexpr auto kRestricao = to_array<NumberText>({
    {0, "0-NÃO HÁ"}, {1, "1-ALIENAÇÃO FIDUCIÁRIA"}, {2, "2-RESERVA DE DOMICÍLIO"},
    {3, "3-RESERVA DE DOMÍNIO"}, {4, "4-PENHOR DE VEÍCULOS"}, {9, "9-OUTRAS"}});
// Keep this table and kCombustivel without a row for 0. CodeNumber turns unreadable text into 0,
// and such a row would make that text look like a valid entry.
constexpr auto kCor = to_array<NumberText>({
    {1, "01-AMARELO"}, {2, "02-AZUL"}, {3, "03-BEGE"}, {4, "04-BRANCA"}, {5, "05-CINZA"},
    {6, "06-DOURADA"}, {7, "07-GRENÁ"}, {8, "08-LARANJA"}, {9, "09-MARROM"}, {10, "10-PRATA"},
    {11, "11-PRETA"}, {12, "12-ROSA"}, {13, "13-ROXA"}, {14, "14-VERDE"}, {15, "15-VERMELHA"},
    {16, "16-FANTASIA"}});
constexpr auto kEspecie = to_array<NumberText>({
    {1, "01-PASSAGEIRO"}, {2, "02-CARGA"}, {3, "03-MISTO"}, {4, "04-CORRIDA"}, {5, "05-TRAÇÃO"},
    {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}});
constexpr auto kTipoVeiculo = to_array<NumberText>({
    {1, "01-BICICLETA"}, {2, "02-CICLOMOTOR"}, {3, "03-MOTONETA"}, {4, "04-MOTOCICLETA"},
    {5, "05-TRICICLO"}, {6, "06-AUTOMÓVEL"}, {7, "07-MICROONIBUS"}, {8, "08-ONIBUS"},
    {9, "09-BONDE"}, {10, "10-REBOQUE"}, {11, "11-SEMI-REBOQUE"}, {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"}, {14, "14-CAMINHÃO"}, {15, "15-CARROÇA"}, {16, "16-CARRO DE MÃO"},
    {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"}, {19, "19-TRATOR DE ESTEIRAS"},
    {20, "20-TRATOR MISTO"}, {21, "21-QUADRICICLO"}, {22, "22-CHASSI/PLATAFORMA"},
    {23, "23-CAMINHONETE"}, {24, "24-SIDE-CAR"}, {25, "25-UTILITÁRIO"}, {26, "26-MOTOR-CASA"}});
constexpr auto kCombustivel = to_array<NumberText>({
    {1, "01-ÁLCOOL"}, {2, "02-GASOLINA"}, {3, "03-DIESEL"}, {4, "04-GASOGÊNIO"}, {5, "05-GÁS METANO"},
    {6, "06-ELETRICO/F INTERNA"}, {7, "07-ELETRICO/F EXTERNA"}, {8, "08-GASOLINA/GNC"},
    {9, "09-ÁLCOOL/GNC"}, {10, "10-DIESEL / GNC"}, {11, "11-VIDE CAMPO OBSERVAÇÃO"},
    {12, "12-ÁLCOOL/GNV"}, {13, "13-GASOLINA/GNV"}, {14, "14-DIESEL/GNV"},
    {15, "15-GÁS NATURAL VEICULAR"}, {16, "16-ÁLCOOL/GASOLINA"}, {17, "17-GASOLINA/ÁLCOOL/GNV"},
    {18, "18-GASOLINA/ELÉTRICO"}});

// Looks a number up in one of the tables above and falls back to what the caller wants shown,
// followed directly by the undefined wording. For example, restriction 4 gives "4-PENHOR DE
// VEÍCULOS", while 5 has no row and gives "5NÃO DEFINIDO".
template <std::size_t N>
std::string NumberDescription(int value, const std::array<NumberText, N>& table, std::string_view shown,
                              std::string_view undefined) {
    // An empty text is how a missing row is recognised, so no row may carry an empty description.
    const std::string_view text = codes::Column(value, table, &NumberText::description);
    // The result is an owned string, which matters because shown may view a temporary made in the
    // caller's argument list.
    return text.empty() ? std::string(shown) + std::string(undefined) : std::string(text);
}

// A code held as text counts by its number (not a number counts as 0).
int CodeNumber(std::string_view code) {
    // Parsing to a number first lets the tables be keyed by int whatever text the note holds; the
    // original text is still passed separately for the fallback.
    int64_t number = 0;
    return TryParseInt(code, number) ? static_cast<int>(number) : 0;
}

// --- event codes as the NF-e reads them ---------------------------------------
constexpr auto kEventosNFe = to_array<Code<TpcnTipoEvento>>({
    {teNaoMapeado, "-99999"}, {teCCe, "110110"}, {teCancelamento, "110111"},
    {teCancelamentoPorSubstituicao, "110112"}, {teEPECNFe, "110140"}, {tePedProrrog1, "111500"},
    {tePedProrrog2, "111501"}, {teCanPedProrrog1, "111502"}, {teCanPedProrrog2, "111503"},
    {teManifDestConfirmacao, "210200"}, {teManifDestCiencia, "210210"},
    {teManifDestDesconhecimento, "210220"}, {teManifDestOperNaoRealizada, "210240"},
    {teRegistroCTe, "610600"}, {teMDFeAutorizadoComCTe, "610614"}, {teAverbacaoExportacao, "790700"},
    {teVistoriaSuframa, "990900"}, {teConfInternalizacao, "990910"}, {teEvento110180, "110180"},
    {teRegPasAutMDFeComCte, "610554"}, {teRegPasNfeProMDFe, "610510"},
    {teCancelamentoMDFeAutComCTe, "610615"}, {teMDFeAutorizado, "610610"}, {teComprEntregaNFe, "110130"},
    {teCancComprEntregaNFe, "110131"}, {teAtorInteressadoNFe, "110150"}, {teComprEntregaCTe, "610130"},
    {teCancComprEntregaCTe, "610131"}, {teCTeCancelado, "610601"}});

// --- services and schemas -----------------------------------------------------
struct ServiceRow {
    TpcnServicoNFe value;
    std::string_view code;  // the service name of the endpoint table
    TSchemaNFe schema;
};
// Services may share a name or a schema. The three event services all use "RecepcaoEvento" with
// schenvEvento, and both srvNfeRecepcao and srvNfeAutorizacao use schNfe, so neither column
// identifies a service by itself.
constexpr auto kServicos = to_array<ServiceRow>({
    {srvNfeRecepcao, "NfeRecepcao", schNfe},
    {srvNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe},
    {srvNfeCancelamento, "NfeCancelamento", schcancNFe},
    {srvNfeInutilizacao, "NfeInutilizacao", schInutNFe},
    {srvNfeConsultaProtocolo, "NfeConsultaProtocolo", schconsSitNFe},
    {srvNfeStatusServico, "NfeStatusServico", schconsStatServ},
    {srvNfeConsultaCadastro, "NfeConsultaCadastro", schconsCad},
    {srvRecepcaoEvento, "RecepcaoEvento", schenvEvento},
    {srvRecepcaoEventoUF, "RecepcaoEvento", schenvEvento},
    {srvRecepcaoEventoAN, "RecepcaoEvento", schenvEvento},
    {srvNfeConsultaDest, "NfeConsultaDest", schconsNFeDest},
    {srvNfeDownloadNF, "NfeDownloadNF", schdownloadNFe},
    {srvNfeAutorizacao, "NfeAutorizacao", schNfe},
    {srvNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe},
    {srvAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe},
    {srvNFeDistribuicaoDFe, "NFeDistribuicaoDFe", schdistDFeInt},
    {srvEventoEPEC, "EventoEPEC", scheventoEPEC}});

// There is no code field here, so this table is read by column only, through SchemaNFeToStr and
// TpEventoToSchemaPrefix.
struct SchemaRow {
    TSchemaNFe value;
    std::string_view stem;         // the message schema file
    std::string_view eventPrefix;  // the event detail schema file
};
// Event prefixes follow the codes in kEventosNFe: teManifDestCiencia is "210210" there and
// schManifDestCiencia has "e210210" here. Keep the two tables in step when an event is added.
constexpr auto kSchemas = to_array<SchemaRow>({
    {schErro, "Erro", ""},
    {schNfe, "Nfe", ""},
    {schcancNFe, "cancNFe", "e110111"},
    {schInutNFe, "InutNFe", ""},
    {schEnvCCe, "EnvCCe", "e110110"},
    {schEnvEventoCancNFe, "EnvEventoCancNFe", ""},
    {schEnvConfRecebto, "EnvConfRecebto", ""},
    {schEnvEPEC, "EnvEPEC", "e110140"},
    {schconsReciNFe, "consReciNFe", ""},
    {schconsSitNFe, "consSitNFe", ""},
    {schconsStatServ, "consStatServ", ""},
    {schconsCad, "consCad", ""},
    {schenvEvento, "envEvento", ""},
    {schconsNFeDest, "consNFeDest", ""},
    {schdownloadNFe, "downloadNFe", ""},
    {schretEnviNFe, "retEnviNFe", ""},
    {schadmCscNFCe, "admCscNFCe", ""},
    {schdistDFeInt, "distDFeInt", ""},
    {scheventoEPEC, "eventoEPEC", ""},
    {schCancSubst, "CancSubst", "e110112"},
    {schPedProrrog1, "PedProrrog1", "e111500"},
    {schPedProrrog2, "PedProrrog2", "e111501"},
    {schCanPedProrrog1, "CanPedProrrog1", "e111502"},
    {schCanPedProrrog2, "CanPedProrrog2", "e111503"},
    {schManifDestConfirmacao, "ManifDestConfirmacao", "e210200"},
    {schManifDestCiencia, "ManifDestCiencia", "e210210"},
    {schManifDestDesconhecimento, "ManifDestDesconhecimento", "e210220"},
    {schManifDestOperNaoRealizada, "ManifDestOperNaoRealizada", "e210240"},
    {schCompEntrega, "CompEntrega", "e110130"},
    {schCancCompEntrega, "CancCompEntrega", "e110131"},
    // The interested-party package publishes its detail schema without the "e".
    {schAtorInteressadoNFe, "AtorInteressadoNFe", "110150"}});

}  // namespace

// The macro takes the names of both directions, the enum and the table. ModeloDFToPrefixo below it
// does not use the table: any value other than moNFCe gives "NFe".
QK_CODE_PAIR(ModeloDFToStr, StrToModeloDF, TpcnModeloDF, kModeloDF)
std::string ModeloDFToPrefixo(TpcnModeloDF v) { return v == moNFCe ? "NFCe" : "NFe"; }

std::string VersaoDFToStr(TpcnVersaoDF v) { return codes::EnumToStr(v, kVersaoDF); }
double VersaoDFToDbl(TpcnVersaoDF v) { return codes::Column(v, kVersaoDF, &VersionRow::number); }

// Maps a number to the layout whose range holds it, so in-between values round down: 3.05 gives
// ve300 and 3.1 gives ve310. Anything below 3.0 is ve200 and anything from 4.0 up is ve400, both
// with ok true.
TpcnVersaoDF DblToVersaoDF(bool& ok, double version) {
    // NaN must be caught first. Every ordered comparison with it is false, so it would otherwise
    // run through the branches and come out as ve400.
    ok = !std::isnan(version);
    if (!ok) return ve310;
    if (version < 3.0) return ve200;
    // The bound is the same double literal as in kVersaoDF, so ve310 survives the trip through
    // VersaoDFToDbl. A 3.1 that was once held as a float is slightly smaller and lands in ve300.
    if (version < 3.1) return ve300;
    if (version < 4.0) return ve310;
    return ve400;
}

std::string VersaoQrCodeToStr(TpcnVersaoQrCode v) { return codes::EnumToStr(v, kVersaoQrCode); }
double VersaoQrCodeToDbl(TpcnVersaoQrCode v) { return codes::Column(v, kVersaoQrCode, &QrVersionRow::number); }

QK_CODE_PAIR(FinNFeToStr, StrToFinNFe, TpcnFinNFe, kFinNFe)
QK_CODE_PAIR(IndIntermedToStr, StrToIndIntermed, TpcnIndIntermed, kIndIntermed)
QK_CODE_PAIR(TpAutorizacaoToStr, StrToTpAutorizacao, TpcnTpAutorizacao, kTpAutorizacao)
QK_CODE_PAIR(TpOpToStr, StrToTpOp, TpcnTpOp, kTpOp)
QK_CODE_PAIR(CondVeicToStr, StrToCondVeic, TpcnCondVeic, kCondVeic)
QK_CODE_PAIR(TpArmaToStr, StrToTpArma, TpcnTpArma, kTpArma)
QK_CODE_PAIR(IndEscalaToStr, StrToIndEscala, TpcnIndEscala, kIndEscala)
QK_CODE_PAIR(ModFreteToStr, StrToModFrete, TpcnModFrete, kModFrete)
QK_CODE_PAIR(TpAtoToStr, StrToTpAto, TpcnTpAto, kTpAto)

std::string VeicRestricaoToDescricao(int tpRest) {
    // Here the number itself is turned into text for the fallback, as the note holds it as an int.
    return NumberDescription(tpRest, kRestricao, IntToStr(tpRest), "NÃO DEFINIDO");
}
// The code reaches the lookup as a number and the fallback as written: "4" finds "04-BRANCA",
// while "99" gives "99NÃO DEFINIDA".
std::string VeicCorToDescricao(std::string_view code) {
    return NumberDescription(CodeNumber(code), kCor, code, "NÃO DEFINIDA");
}
std::string VeicCondicaoToDescricao(TpcnCondVeic v) { return codes::DescriptionOf(v, kCondVeic); }
// The match is exact and case-sensitive, and unlike the number lookups the fallback does not
// repeat the value received.
std::string VeicVINToDescricao(std::string_view vin) {
    if (vin == "R") return "R-REMARCADO";
    if (vin == "N") return "N-NORMAL";
    return "NÃO DEFINIDA";
}
std::string VeicEspecieToDescricao(int espVeic) {
    return NumberDescription(espVeic, kEspecie, IntToStr(espVeic), "NÃO DEFINIDA");
}
std::string VeicTipoToDescricao(int tpVeic) {
    return NumberDescription(tpVeic, kTipoVeiculo, IntToStr(tpVeic), "NÃO DEFINIDO");
}
std::string VeicCombustivelToDescricao(std::string_view code) {
    return NumberDescription(CodeNumber(code), kCombustivel, code, "NÃO DEFINIDO");
}
std::string VeicTpOpToDescricao(TpcnTpOp v) { return codes::DescriptionOf(v, kTpOp); }
std::string TpArmaToDescricao(TpcnTpArma v) { return codes::DescriptionOf(v, kTpArma); }
// Only ve400 selects the newer wording; every other version takes the earlier column. For
// modFrete0 that means "0 - REMETENTE" against "0 - EMITENTE", while codes 2, 3, 4 and 9 read the
// same in both.
std::string ModFreteToDescricao(TpcnModFrete v, TpcnVersaoDF version) {
    return std::string(codes::Column(v, kModFrete, version == ve400 ? &FreightRow::description
                                                                    : &FreightRow::descriptionBefore));
}

// The signature has to stay as it is, because the function's address is handed to the registration
// below. The text "-99999" is itself a listed code and stands for teNaoMapeado.
TpcnTipoEvento StrToTpEventoNFe(bool& ok, std::string_view code) { return codes::StrToEnum(ok, code, kEventosNFe); }

// Run this before event codes are converted through pcnConversao under the "NFe" key; until then
// that module has not been given this parser. The pointer is to a free function, so it stays valid
// for the whole run.
void RegisterNFeEventConverter() { pcnConversao::RegisterStrToTpEventoDFe(&StrToTpEventoNFe, "NFe"); }

std::string LayOutToServico(TpcnServicoNFe v) { return codes::EnumToStr(v, kServicos); }
// Going from service to name and back can lose detail: "RecepcaoEvento" belongs to three services,
// and a single value is returned.
TpcnServicoNFe ServicoToLayOut(bool& ok, std::string_view service) { return codes::StrToEnum(ok, service, kServicos); }
// schErro is passed as the fallback for a service without a row. For srvNfeConsultaProtocolo the
// result is schconsSitNFe, which SchemaNFeToStr turns into "consSitNFe".
TSchemaNFe LayOutToSchema(TpcnServicoNFe v) { return codes::Column(v, kServicos, &ServiceRow::schema, schErro); }
std::string SchemaNFeToStr(TSchemaNFe v) { return std::string(codes::Column(v, kSchemas, &SchemaRow::stem)); }
// The argument is a schema, not an event type, so the caller must already have chosen the event's
// schema: schEnvCCe gives "e110110".
std::string TpEventoToSchemaPrefix(TSchemaNFe v) {
    return std::string(codes::Column(v, kSchemas, &SchemaRow::eventPrefix));
}

}  // namespace qk::pcnConversaoNFe
