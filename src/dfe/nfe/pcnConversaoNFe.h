/*
 * Converts NF-e enumerators to the texts and numbers used in the XML, and codes back to
 * enumerators. Conversions from a code or number report success through an ok reference, while
 * those from an enumerator have no failure flag. Services lead on to schemas: a service name
 * becomes a layout, the layout a schema and the schema a file stem, which is the chain
 * TQkNFe::GetSchemaNameOfService follows. The enumerator order is storage only, so codes must come
 * from the converters and not from a cast.
 */
#pragma once
// Enumerations of the NF-e itself (model, versions, the product and transport
// groups, services and schemas) with their code converters, the DANFE
// description texts and the NF-e reading of event codes.

#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/runtime/pcnConversao.h"

namespace qk {

// The settings keep this enumerator while the note carries a number: TGeralConfNFe::ModeloDFCodigo
// gives 65 for moNFCe and 55 otherwise.
enum TpcnModeloDF : std::uint8_t { moNFe, moNFCe };
enum TpcnVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };
// veqr000 also means that no QR version applies: TQkNFe::EffectiveQRCodeVersion returns it for
// layouts up to 3.10, and replaces a configured veqr000 with veqr100 above that.
enum TpcnVersaoQrCode : std::uint8_t { veqr000, veqr100, veqr200 };
enum TpcnFinNFe : std::uint8_t { finNFe1, finNFe2, finNFe3, finNFe4 };
enum TpcnIndIntermed : std::uint8_t { indIntermedNenhum, indIntermed0, indIntermed1 };
enum TpcnTpAutorizacao : std::uint8_t { tpAutorizacao0, tpAutorizacao1 };
// tpOp0 comes last, so ordinal and digit differ: tpOp1 is stored as 0 and tpOp0 as 3. Reordering
// would change what a zero-initialised field means.
enum TpcnTpOp : std::uint8_t { tpOp1, tpOp2, tpOp3, tpOp0 };
enum TpcnCondVeic : std::uint8_t { condVeic1, condVeic2, condVeic3 };
enum TpcnTpArma : std::uint8_t { tpArma0, tpArma1 };
// The none value comes last here, unlike in TpcnIndIntermed and TpcnTpAto, so a zero-initialised
// field reads as indEscalaS and not as absent.
enum TpcnIndEscala : std::uint8_t { indEscalaS, indEscalaN, indEscalaNenhum };
// The digits skip from 4 to 9, so modFrete9 is stored as 5.
enum TpcnModFrete : std::uint8_t { modFrete0, modFrete1, modFrete2, modFrete3, modFrete4, modFrete9 };
enum TpcnTpAto : std::uint8_t { tpAtoNenhum, tpAto08, tpAto10, tpAto12 };

enum TpcnServicoNFe : std::uint8_t {
    srvNfeRecepcao, srvNfeRetRecepcao, srvNfeCancelamento, srvNfeInutilizacao, srvNfeConsultaProtocolo,
    srvNfeStatusServico, srvNfeConsultaCadastro, srvRecepcaoEvento, srvRecepcaoEventoUF, srvRecepcaoEventoAN,
    srvNfeConsultaDest, srvNfeDownloadNF, srvNfeAutorizacao, srvNfeRetAutorizacao, srvAdministrarCSCNFCe,
    srvNFeDistribuicaoDFe, srvEventoEPEC
};
// schErro holds the value zero, so a zero-initialised schema is the error entry and not a real
// schema.
enum TSchemaNFe : std::uint8_t {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto, schEnvEPEC,
    schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe,
    schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC, schCancSubst, schPedProrrog1, schPedProrrog2,
    schCanPedProrrog1, schCanPedProrrog2, schManifDestConfirmacao, schManifDestCiencia,
    schManifDestDesconhecimento, schManifDestOperNaoRealizada, schCompEntrega, schCancCompEntrega,
    schAtorInteressadoNFe
};

namespace pcnConversaoNFe {

std::string ModeloDFToStr(TpcnModeloDF v);
// Test ok before using the result, since the return type has no enumerator for an unknown code.
TpcnModeloDF StrToModeloDF(bool& ok, std::string_view code);
std::string ModeloDFToPrefixo(TpcnModeloDF v);  // "NFCe" or "NFe"
std::string VersaoDFToStr(TpcnVersaoDF v);
double VersaoDFToDbl(TpcnVersaoDF v);
TpcnVersaoDF DblToVersaoDF(bool& ok, double version);
std::string VersaoQrCodeToStr(TpcnVersaoQrCode v);
double VersaoQrCodeToDbl(TpcnVersaoQrCode v);
std::string FinNFeToStr(TpcnFinNFe v);
TpcnFinNFe StrToFinNFe(bool& ok, std::string_view code);
std::string IndIntermedToStr(TpcnIndIntermed v);
TpcnIndIntermed StrToIndIntermed(bool& ok, std::string_view code);
std::string TpAutorizacaoToStr(TpcnTpAutorizacao v);
TpcnTpAutorizacao StrToTpAutorizacao(bool& ok, std::string_view code);
std::string TpOpToStr(TpcnTpOp v);
TpcnTpOp StrToTpOp(bool& ok, std::string_view code);
std::string CondVeicToStr(TpcnCondVeic v);
TpcnCondVeic StrToCondVeic(bool& ok, std::string_view code);
std::string TpArmaToStr(TpcnTpArma v);
TpcnTpArma StrToTpArma(bool& ok, std::string_view code);
std::string IndEscalaToStr(TpcnIndEscala v);
TpcnIndEscala StrToIndEscala(bool& ok, std::string_view code);
std::string ModFreteToStr(TpcnModFrete v);
TpcnModFrete StrToModFrete(bool& ok, std::string_view code);
std::string TpAtoToStr(TpcnTpAto v);
TpcnTpAto StrToTpAto(bool& ok, std::string_view code);

// DANFE texts of the vehicle, weapon and freight fields.
std::string VeicRestricaoToDescricao(int tpRest);
std::string VeicCorToDescricao(std::string_view cCorDENATRAN);
std::string VeicCondicaoToDescricao(TpcnCondVeic v);
std::string VeicVINToDescricao(std::string_view vin);
std::string VeicEspecieToDescricao(int espVeic);
std::string VeicTipoToDescricao(int tpVeic);
std::string VeicCombustivelToDescricao(std::string_view tpComb);
std::string VeicTpOpToDescricao(TpcnTpOp v);
std::string TpArmaToDescricao(TpcnTpArma v);
std::string ModFreteToDescricao(TpcnModFrete v, TpcnVersaoDF version);

// Event codes as the NF-e reads them; registered under "NFe".
TpcnTipoEvento StrToTpEventoNFe(bool& ok, std::string_view code);
void RegisterNFeEventConverter();

std::string LayOutToServico(TpcnServicoNFe v);
TpcnServicoNFe ServicoToLayOut(bool& ok, std::string_view service);
TSchemaNFe LayOutToSchema(TpcnServicoNFe v);
std::string SchemaNFeToStr(TSchemaNFe v);          // the schema file's stem
// TQkNFe::GetEventSchemaFileName appends the version and ".xsd" to this stem, and for schEnvEPEC
// may put the model name in between.
std::string TpEventoToSchemaPrefix(TSchemaNFe v);  // the event detail schema's stem

}  // namespace pcnConversaoNFe
}  // namespace qk
