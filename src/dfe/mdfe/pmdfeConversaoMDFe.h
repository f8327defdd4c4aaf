#pragma once
// Enumerations of the transport manifest (model 58) and its services, with the
// converters between each value and the code the layout carries, and the
// manifest's reading of event codes.

#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/runtime/pcnConversao.h"

namespace qk::mdfe {

enum TVersaoMDFe : std::uint8_t { ve100, ve300 };
enum TLayOutMDFe : std::uint8_t {
    lmRecepcao, lmRetRecepcao, lmConsulta, lmStatusServico, lmEvento, lmConsNaoEnc, lmDistDFeInt, lmRecepcaoSinc
};
enum TSchemaMDFe : std::uint8_t {
    schErro, schMDFe, schEventoMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe, schmdfeModalAereo,
    schmdfeModalAquaviario, schmdfeModalFerroviario, schmdfeModalRodoviario, schevCancMDFe, schevEncMDFe,
    schevIncCondutorMDFe, schdistDFeInt, schconsMDFeNaoEnc, schevInclusaoDFeMDFe, schevPagtoOperMDFe,
    schevConfirmaServMDFe, schevAlteracaoPagtoServMDFe
};
enum TModalMDFe : std::uint8_t { mdlRodoviario, mdlAereo, mdlAquaviario, mdlFerroviario };
enum TTipoEmitenteMDFe : std::uint8_t { emPrestadorServico, emCargaPropria, emCTeGlobalizado };
enum TTipoTransportadorMDFe : std::uint8_t { ttNaoInformado, ttETC, ttTAC, ttCTC };
enum TResponsavelSeguroMDFe : std::uint8_t { rsEmitente, rsTomadorServico };
enum TTipoCargaMDFe : std::uint8_t {
    tcGranelSolido, tcGranelLiquido, tcFrigorificada, tcConteinerizada, tcCargaGeral, tcNeogranel,
    tcPerigosaGranelSolido, tcPerigosaGranelLiquido, tcPerigosaFrigorificada, tcPerigosaConteinerizada,
    tcPerigosaCargaGeral
};
enum TIndPagMDFe : std::uint8_t { ipgVista, ipgPrazo };
enum TTipoComponenteMDFe : std::uint8_t { tcpValePedagio, tcpImpostos, tcpDespesas, tcpOutros };
enum TIndAltoDesempMDFe : std::uint8_t { iadSim, iadNaoInformado };
enum TTipoValePedagioMDFe : std::uint8_t { tvpNenhum, tvp01, tvp02, tvp03 };
enum TCategCombVeicMDFe : std::uint8_t {
    ccvNenhuma, ccv02, ccv04, ccv06, ccv07, ccv08, ccv10, ccv11, ccv12, ccv13, ccv14
};
enum TTipoAntecipacaoMDFe : std::uint8_t { tanNenhum, tan0, tan1, tan2 };

std::string TpEmitenteToStr(TTipoEmitenteMDFe v);
TTipoEmitenteMDFe StrToTpEmitente(bool& ok, std::string_view code);
std::string ModalToStr(TModalMDFe v);
TModalMDFe StrToModal(bool& ok, std::string_view code);
std::string TpTranspToStr(TTipoTransportadorMDFe v);
TTipoTransportadorMDFe StrToTpTransp(bool& ok, std::string_view code);
std::string RspSeguroToStr(TResponsavelSeguroMDFe v);
TResponsavelSeguroMDFe StrToRspSeguro(bool& ok, std::string_view code);
std::string RspSeguroToDescription(TResponsavelSeguroMDFe v);  // "EMITENTE", "TOMADOR SERVICO"
std::string TpCargaToStr(TTipoCargaMDFe v);
TTipoCargaMDFe StrToTpCarga(bool& ok, std::string_view code);
std::string TpCargaToDescription(TTipoCargaMDFe v);  // the texts the manifest form offers
std::string IndPagToStr(TIndPagMDFe v);
TIndPagMDFe StrToIndPag(bool& ok, std::string_view code);
std::string TpCompToStr(TTipoComponenteMDFe v);
TTipoComponenteMDFe StrToTpComp(bool& ok, std::string_view code);
std::string IndAltoDesempToStr(TIndAltoDesempMDFe v);
TIndAltoDesempMDFe StrToIndAltoDesemp(bool& ok, std::string_view code);
std::string TpValePedToStr(TTipoValePedagioMDFe v);
TTipoValePedagioMDFe StrToTpValePed(bool& ok, std::string_view code);
std::string CategCombVeicToStr(TCategCombVeicMDFe v);
TCategCombVeicMDFe StrToCategCombVeic(bool& ok, std::string_view code);
std::string TpAntecipToStr(TTipoAntecipacaoMDFe v);
TTipoAntecipacaoMDFe StrToTpAntecip(bool& ok, std::string_view code);

std::string LayOutToServico(TLayOutMDFe v);
TLayOutMDFe ServicoToLayOut(bool& ok, std::string_view service);
TSchemaMDFe LayOutToSchema(TLayOutMDFe v);  // schErro outside the table
std::string SchemaMDFeToStr(TSchemaMDFe v);  // the member's name without "sch"

double VersaoMDFeToDbl(TVersaoMDFe v);  // 0 outside the table
// Exactly 1.0 or 3.0; any other number is ve100 with ok false.
TVersaoMDFe DblToVersaoMDFe(bool& ok, double version);
std::string ModalVersaoToStr(TVersaoMDFe v, TModalMDFe modal);

TpcnTipoEvento StrToTpEventoMDFe(bool& ok, std::string_view code);
// Puts StrToTpEventoMDFe in the shared registry under "MDFe" (done once at
// start-up as well; calling it again changes nothing).
void RegisterMDFeEventConverter();

}  // namespace qk::mdfe
